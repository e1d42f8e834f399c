/*
 * Tests --dump-prefs and --load-prefs on real preference files in temporary folders. Most tests
 * write a save, run the game as a process of its own, and judge it by its exit code, its output
 * and the files it leaves; a few call the app inside this process instead. Together they require
 * that a dump loads back to an equal store, that a refused load changes nothing, and that an
 * accepted one replaces the whole store after keeping a copy of the old one. In these checks exit
 * code 2 goes with bad input and 1 with trouble at the store itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/app.h"
#include "engine/prefs/pref_store.h"
#include "game/data/codec/dictionary_codec.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/user/user_data.h"
#include "tests/game/data/data_test_support.h"
#include "tests/game/support/run_game.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_dir.h"

namespace st {
namespace {

namespace fs = std::filesystem;
using eng::PrefStore;
using eng::test::runGame;
using eng::test::TempDir;
using nlohmann::json;

// Reads in binary mode so that comparisons before and after a load see the exact bytes.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same three pairs appear as JSON in the dump and load tests below, in this order; a change
// here must be made there too.
StringIntDictionary modes() {
    StringIntDictionary table;
    table.set("0", 120);
    table.set("30", 45);
    table.set("60", 7);
    return table;
}

// A save with every kind of value the inspector must carry over exactly.
void writeSave(const fs::path& dir) {
    PrefStore store(dir / "prefs.dat");
    // A flag that is true is stored as its own key name. The dump test also expects the other text
    // stored under is_result_tutorial to decode as true.
    store.setString("IS_MUTE_KEY", "IS_MUTE_KEY");
    store.setString("is_first_clear", "");
    store.setString("is_result_tutorial", "any text");
    store.setString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY",
                    UserData::defaultTimeOfPushedHouseAdButton().toBinaryText());
    store.setString("HIGH_SCORE_KEY", encodeDictionaryText(modes()));
    // The key only resembles the table's key and its text is no table, so the dump must show it
    // without a decoded value.
    store.setString("HIGH_SCORE_KEY.unreadable", "not a table");
    store.setInt("COIN_COUNT_KEY", 250);
    store.setInt("key_current_gamemode", -30);
    store.setFloat("volume", 0.1f);
    // JSON has no number for NaN, and this one carries a payload, so the round trip works only if
    // the dump keeps the float's bits.
    store.setFloat("odd", std::nanf("7"));
    // The byte FF here and the byte FE in the next key are not valid UTF-8, which JSON text must
    // be, so neither can travel as a plain string.
    store.setString("bytes", "ok\xFF\x01");
    store.setString("\xFE key", "bad key");
    ASSERT_TRUE(store.flush());
}

// Exit code and parse are checked without stopping, so a failed dump shows its output and the
// caller goes on with whatever was parsed.
json dumpOf(const fs::path& dir) {
    eng::test::ProcessResult r = runGame({"--dump-prefs", "--data-dir", dir.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    json parsed = json::parse(r.output, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << r.output;
    return parsed;
}

void expectSameStore(const fs::path& a, const fs::path& b) {
    PrefStore x(a / "prefs.dat"), y(b / "prefs.dat");
    ASSERT_TRUE(x.load());
    ASSERT_TRUE(y.load());
    // The key lists must match before the loop, which walks only the keys of the first store.
    ASSERT_EQ(x.keys(), y.keys());
    for (const std::string& key : x.keys()) {
        SCOPED_TRACE(key);
        ASSERT_EQ(x.kindOf(key), y.kindOf(key));
        // Floats are compared by their bytes, since a NaN is unequal even to itself and == would
        // also miss a changed payload.
        float fx = x.getFloat(key), fy = y.getFloat(key);
        EXPECT_EQ(0, std::memcmp(&fx, &fy, sizeof fx));
        EXPECT_EQ(x.getInt(key), y.getInt(key));
        EXPECT_EQ(x.getString(key), y.getString(key));
    }
}

// --load-prefs of `file` is refused with `message`, and the stored preferences keep `before`.
void expectRefused(TempDir& dir, const std::string& file, const std::string& message,
                   const std::string& before) {
    // The input lies beside prefs.dat in the same folder and is overwritten by the next call.
    fs::path in = dir.write("in.json", file);
    eng::test::ProcessResult r = runGame({"--load-prefs", in.string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("left as they were"), std::string::npos) << r.output;
    // Comparing the bytes is stricter than comparing values: even rewriting the file with equal
    // content in another layout would fail.
    EXPECT_EQ(fileBytes(dir / "prefs.dat"), before);
}

TEST(PrefsTool, DumpShowsWhatTheGameMakesOfEachValue) {
    // The zone has to be set before the save is written, because the default time is a local one:
    // the expected +09:00 below is Tokyo's offset.
    test::ScopedZone zone("Asia/Tokyo");
    TempDir dir;
    writeSave(dir.path());
    json dump = dumpOf(dir.path());
    EXPECT_EQ(dump["IS_MUTE_KEY"]["decoded"], true);
    EXPECT_EQ(dump["is_first_clear"]["decoded"], false);
    EXPECT_EQ(dump["is_result_tutorial"]["decoded"], true);
    EXPECT_EQ(dump["TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"]["decoded"],
              json::parse(R"({"iso": "2000-01-01T16:32:00+09:00", "kind": "local"})"));
    EXPECT_EQ(dump["HIGH_SCORE_KEY"]["decoded"], json::parse(R"([["0", 120], ["30", 45], ["60", 7]])"));
    // The raw text stands beside the decoded table, so nothing is lost when only one of them is
    // read.
    EXPECT_EQ(dump["HIGH_SCORE_KEY"]["raw"], encodeDictionaryText(modes()));
    EXPECT_EQ(dump["COIN_COUNT_KEY"], json::parse(R"({"slot": "int", "raw": 250})"));
    EXPECT_FALSE(dump["HIGH_SCORE_KEY.unreadable"].contains("decoded"));
}

TEST(PrefsTool, ADumpLoadsBackToTheSameStore) {
    TempDir from, to;
    writeSave(from.path());
    // The stream is a temporary, closed at the end of this statement, so the dump is complete on
    // disk before the next run reads it.
    std::ofstream(from / "dump.json") << dumpOf(from.path()).dump(2);
    // The target folder does not exist yet; the load has to create it.
    eng::test::ProcessResult r =
        runGame({"--load-prefs", (from / "dump.json").string(), "--data-dir", (to / "new").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    expectSameStore(from.path(), to / "new");
}

TEST(PrefsTool, DecodedValuesAreStoredAsTheGameStoresThem) {
    // The date below has no offset and is read as local time, and the expected text is built in
    // this process, so both sides need the same zone.
    test::ScopedZone zone("America/New_York");
    TempDir dir;
    // For keys whose type the game knows, "slot" may be left out. Where "raw" and "decoded" are
    // both given, "raw" decides, so the coin count becomes 9 and its odd decoded text is ignored.
    dir.write("in.json", R"({
        "IS_MUTE_KEY": {"decoded": true},
        "is_first_clear": {"slot": "string", "decoded": false},
        "HIGH_SCORE_KEY": {"decoded": [["0", 120], ["30", 45], ["60", 7]]},
        "TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY": {"decoded": {"iso": "2000-01-01T16:32:00", "kind": "local"}},
        "COIN_COUNT_KEY": {"slot": "int", "raw": 9, "decoded": "raw wins"}
    })");
    eng::test::ProcessResult r =
        runGame({"--load-prefs", (dir / "in.json").string(), "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    PrefStore store(dir / "prefs.dat");
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.getString("IS_MUTE_KEY"), "IS_MUTE_KEY");
    EXPECT_EQ(store.kindOf("is_first_clear"), eng::PrefKind::String);
    // The default "?" would show up if the key were missing, which sets a stored value apart from
    // none.
    EXPECT_EQ(store.getString("is_first_clear", "?"), "");
    EXPECT_EQ(store.getString("HIGH_SCORE_KEY"), encodeDictionaryText(modes()));
    EXPECT_EQ(store.getString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"),
              UserData::defaultTimeOfPushedHouseAdButton().toBinaryText());
    EXPECT_EQ(store.getInt("COIN_COUNT_KEY"), 9);
}

TEST(PrefsTool, AMalformedFileIsRefusedAndTheStoreStaysAsItWas) {
    struct Case {
        const char* file;
        const char* message;
    };
    // Each case pairs an input with a part of the message it must cause. Several sit just past a
    // limit: 2147483648 is one more than a 32-bit int holds, and "pair 1" counts from zero, so it
    // is the second pair. A date ending in Z contradicts the kind "local". In the "zz" case a
    // valid entry comes first and still must not be stored. In the last case the hex 78 spells x,
    // so two entries name one key.
    const Case cases[] = {
        {R"({"COIN_COUNT_KEY": )", "not valid JSON"},
        {R"([1, 2])", "expected one JSON object"},
        {R"({"COIN_COUNT_KEY": {"slot": "int", "raw": "12"}})",
         "key \"COIN_COUNT_KEY\": \"raw\" must be a whole number"},
        {R"({"COIN_COUNT_KEY": {"slot": "int", "raw": 3000000000}})", "key \"COIN_COUNT_KEY\""},
        {R"({"volume": {"slot": "float", "raw": null}})", "key \"volume\""},
        {R"({"volume": {"slot": "float", "raw": null, "bits": "0x7fc"}})", "key \"volume\""},
        {R"({"name": {"slot": "text", "raw": "a"}})", "key \"name\": unknown \"slot\""},
        {R"({"name": {"slot": "string", "raw": "a", "Raw": "b"}})", "key \"name\": unknown member \"Raw\""},
        {R"({"name": {"slot": "string", "raw": "a", "rawHex": "6"}})", "key \"name\""},
        {R"({"name": {}})", "key \"name\": needs"},
        {R"({"name": 5})", "key \"name\""},
        {R"({"IS_MUTE_KEY": {"decoded": "yes"}})", "key \"IS_MUTE_KEY\": \"decoded\" must be true or false"},
        {R"({"IS_MUTE_KEY": {"slot": "int", "decoded": true}})", "key \"IS_MUTE_KEY\": \"slot\""},
        {R"({"HIGH_SCORE_KEY": {"decoded": [["0", 1], ["0", 2]]}})",
         "key \"HIGH_SCORE_KEY\": pair 1 repeats"},
        {R"({"HIGH_SCORE_KEY": {"decoded": [["0", 2147483648]]}})", "key \"HIGH_SCORE_KEY\""},
        {R"({"HIGH_SCORE_KEY": {"decoded": {"0": 1}}})", "key \"HIGH_SCORE_KEY\""},
        {R"({"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY": {"decoded": {"iso": "yesterday"}}})",
         "key \"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY\""},
        {R"({"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY": {"decoded": {"iso": "2000-01-01T00:00:00Z", "kind": "local"}}})",
         "key \"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY\""},
        {R"({"COIN_COUNT_KEY": {"decoded": 5}})", "key \"COIN_COUNT_KEY\": the game keeps no encoded value"},
        {R"({"a": {"slot": "int", "raw": 1}, "zz": {"slot": "int", "raw": 1.5}})", "key \"zz\""},
        {R"({"x": {"slot": "int", "raw": 1}, "y": {"slot": "int", "raw": 2, "keyHex": "78"}})",
         "given twice"},
    };
    TempDir dir;
    writeSave(dir.path());
    // One baseline serves all cases, as each refusal must leave these very bytes behind.
    const std::string before = fileBytes(dir / "prefs.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        expectRefused(dir, c.file, c.message, before);
    }
    // The copy of the old store belongs to accepted loads only; none of the refusals above may
    // have made one.
    EXPECT_FALSE(fs::exists(dir / "prefs.dat.before-load"));
    EXPECT_EQ(runGame({"--load-prefs", (dir / "missing.json").string(), "--data-dir", dir.path().string()})
                  .exitCode,
              2);
    EXPECT_EQ(fileBytes(dir / "prefs.dat"), before);
}

TEST(PrefsTool, ARepeatedKeyOrAValueBeyondItsSlotIsRefused) {
    // A hundred nested arrays, well past the limit of 64 that the message names.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    struct Case {
        std::string file;
        const char* message;
    };
    // A JSON parser commonly keeps just one of two equal members, so repeats have to be noticed
    // during parsing. The numbers 1e300 and -3.5e38 fit a double but lie beyond the largest float,
    // about 3.4028235e38.
    const Case cases[] = {
        {R"({"COIN_COUNT_KEY": {"slot": "int", "raw": 1}, "COIN_COUNT_KEY": {"slot": "int", "raw": 2}})",
         "key \"COIN_COUNT_KEY\": the key is given twice"},
        {R"({"COIN_COUNT_KEY": {"slot": "int", "raw": 1, "raw": 2}})",
         "key \"COIN_COUNT_KEY\": member \"raw\" is given twice"},
        {R"({"volume": {"slot": "float", "raw": 1e300}})",
         "key \"volume\": \"raw\" 1e+300 does not fit a 32-bit float"},
        {R"({"volume": {"slot": "float", "raw": -3.5e38}})", "key \"volume\": \"raw\" -3.5e+38 does not fit"},
        {R"({"HIGH_SCORE_KEY": {"decoded": )" + deep + "}}", "values nest more than 64 deep"},
    };
    TempDir dir;
    writeSave(dir.path());
    const std::string before = fileBytes(dir / "prefs.dat");
    for (const Case& c : cases) {
        // Only the start of the input is traced, which keeps the long run of brackets out of the
        // failure output.
        SCOPED_TRACE(c.file.substr(0, 120));
        expectRefused(dir, c.file, c.message, before);
    }
    // The largest float still loads.
    fs::path in = dir.write("in.json", R"({"volume": {"slot": "float", "raw": 3.4028234663852886e+38}})");
    ASSERT_EQ(runGame({"--load-prefs", in.string(), "--data-dir", dir.path().string()}).exitCode, 0);
    PrefStore store(dir / "prefs.dat");
    ASSERT_TRUE(store.load());
    // Exact equality is right here: the number in the input is the largest float written out with
    // a double's digits.
    EXPECT_EQ(store.getFloat("volume"), std::numeric_limits<float>::max());
}

// --load-prefs in this process, so that a limit set here reaches its writes.
int loadPrefsHere(const fs::path& file, const fs::path& dataDir) {
    // The strings own the characters that argv points to, so they have to outlive the call; argv
    // needs writable text, which literals would not give.
    std::string args[] = {"stacktumble", "--load-prefs", file.string(), "--data-dir", dataDir.string()};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
    return eng::runApp(5, argv, {});
}

TEST(PrefsTool, TheKeptCopyIsWrittenWholeOrNotAtAll) {
    TempDir dir, outside;
    writeSave(dir.path());
    const std::string before = fileBytes(dir / "prefs.dat");
    const fs::path in = dir.write("in.json", R"({"COIN_COUNT_KEY": {"slot": "int", "raw": 1}})");
    const fs::path kept = dir / "prefs.dat.before-load";

    // A disk that fills up during the copy leaves the earlier copy whole.
    dir.write("prefs.dat.before-load", "an earlier copy, whole");
    {
        // The old save is far larger than this limit, so the copy cannot be completed. The block
        // ends the limit before the files are checked and the next run has to write in full.
        eng::test::FileSizeLimit full(16);
        eng::LogCapture quiet;
        EXPECT_EQ(loadPrefsHere(in, dir.path()), 1);
    }
    // Had the copy been written straight over the earlier one, that text would now be cut or gone.
    EXPECT_EQ(fileBytes(kept), "an earlier copy, whole");
    EXPECT_EQ(fileBytes(dir / "prefs.dat"), before);

    // A link planted at the copy's name is replaced, not written through.
    const fs::path victim = outside.write("victim.txt", "not yours");
    // The name must be free first, since create_symlink fails on an existing path.
    fs::remove(kept);
    fs::create_symlink(victim, kept);
    eng::test::ProcessResult r = runGame({"--load-prefs", in.string(), "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The target keeps its text, and the name now holds a regular file with the old store in it.
    EXPECT_EQ(fileBytes(victim), "not yours");
    EXPECT_FALSE(fs::is_symlink(kept));
    EXPECT_EQ(fileBytes(kept), before);
}

TEST(PrefsTool, ANamedPipeInPlaceOfEitherFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const fs::path in = dir.write("in.json", R"({"COIN_COUNT_KEY": {"slot": "int", "raw": 1}})");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and here
    // nobody does.
    ASSERT_TRUE(eng::test::makeFifo(dir / "pipe.json"));
    fs::create_directory(dir / "piped");
    ASSERT_TRUE(eng::test::makeFifo(dir / "piped/prefs.dat"));
    struct Case {
        fs::path file, dataDir;
        int exitCode;
    };
    // The pipe stands once for the input file, which gives 2, and once for the store, which gives
    // 1.
    const Case cases[] = {{dir / "pipe.json", dir / "data", 2}, {in, dir / "piped", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string() + " into " + c.dataDir.string());
        eng::LogCapture quiet;
        // The first call only finds out whether the load returns at all. If it does not, the
        // direct call below would block the whole test run, so the case ends here.
        if (!eng::test::returnsWithoutHanging([&] { loadPrefsHere(c.file, c.dataDir); })) {
            ADD_FAILURE() << "--load-prefs waited on the pipe";
            continue;
        }
        EXPECT_EQ(loadPrefsHere(c.file, c.dataDir), c.exitCode);
    }
    // Replacing the pipe with a regular file would also count as touching the store.
    EXPECT_EQ(fs::status(dir / "piped/prefs.dat").type(), fs::file_type::fifo) << "left as it was";
}

TEST(PrefsTool, ALoadKeepsTheStoreItReplaces) {
    TempDir dir;
    writeSave(dir.path());
    const std::string before = fileBytes(dir / "prefs.dat");
    fs::path in = dir.write("in.json", R"({"COIN_COUNT_KEY": {"slot": "int", "raw": 1}})");
    eng::test::ProcessResult r = runGame({"--load-prefs", in.string(), "--data-dir", dir.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(fileBytes(dir / "prefs.dat.before-load"), before);
    PrefStore store(dir / "prefs.dat");
    ASSERT_TRUE(store.load());
    // A load replaces the store and does not merge into it: of all the keys in the save only the
    // one in the input remains.
    EXPECT_EQ(store.keys(), std::vector<std::string>{"COIN_COUNT_KEY"});
}

}  // namespace
}  // namespace st
