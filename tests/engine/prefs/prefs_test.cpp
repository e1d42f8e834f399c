#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::TempDir;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float floatOf(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Written from the file format's description, independently of the store's own.
std::uint32_t referenceCrc32(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

std::string le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

std::string withCrc(const std::string& body) { return body + le32(referenceCrc32(body)); }

std::vector<fs::path> asideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("prefs.dat.corrupt-", 0) == 0) found.push_back(e.path());
    return found;
}

struct Entry {
    std::string key;
    PrefKind kind;
    std::int32_t i = 0;
    std::uint32_t floatBits = 0;
    std::string s;
};

std::vector<Entry> hostileEntries() {
    std::vector<Entry> entries = {
        {"", PrefKind::String, 0, 0, "empty key"},
        {"line\nbreak", PrefKind::String, 0, 0, "first\nsecond\r\n"},
        {"\xE3\x83\x8F\xE3\x82\xA4\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2", PrefKind::String, 0, 0,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"bad\xFF\xFE", PrefKind::String, 0, 0, "\xC0\x80\x80\xED\xA0\x80\xF5"},
        {"empty value", PrefKind::String, 0, 0, ""},
        {std::string("nul\0key", 7), PrefKind::String, 0, 0, std::string("a\0b", 3)},
        {"megabyte", PrefKind::String, 0, 0, std::string(1 << 20, 'x') + "end"},
        {std::string(300, 'k'), PrefKind::Int, 7, 0, ""},
        {"int max", PrefKind::Int, std::numeric_limits<std::int32_t>::max(), 0, ""},
        {"int min", PrefKind::Int, std::numeric_limits<std::int32_t>::min(), 0, ""},
        {"int minus one", PrefKind::Int, -1, 0, ""},
        {"int zero", PrefKind::Int, 0, 0, ""},
    };
    const std::uint32_t floats[] = {
        0x00000000u,  // +0
        0x80000000u,  // -0
        0x7F800000u,  // +inf
        0xFF800000u,  // -inf
        0x7FC00000u,  // quiet NaN
        0x7FC0BEEFu,  // NaN with a payload
        0xFFF00001u,  // negative NaN with a payload
        0x00000001u,  // smallest subnormal
        0x7F7FFFFFu,  // largest finite
        0x3DCCCCCDu,  // 0.1f
    };
    for (std::uint32_t bits : floats) {
        char key[24];
        std::snprintf(key, sizeof key, "float %08x", bits);
        entries.push_back({key, PrefKind::Float, 0, bits, ""});
    }
    return entries;
}

void expectHolds(const PrefStore& store, const Entry& e) {
    SCOPED_TRACE("key of " + std::to_string(e.key.size()) + " bytes: " + e.key.substr(0, 20));
    ASSERT_EQ(store.kindOf(e.key), e.kind);
    switch (e.kind) {
        case PrefKind::Int: EXPECT_EQ(store.getInt(e.key, 12345), e.i); break;
        case PrefKind::Float: EXPECT_EQ(bitsOf(store.getFloat(e.key, 2.5f)), e.floatBits); break;
        case PrefKind::String: EXPECT_TRUE(store.getString(e.key, "default") == e.s); break;
    }
}

TEST(PrefStoreTest, HostileKeysAndValuesRoundTripThroughTheFile) {
    TempDir dir;
    const auto entries = hostileEntries();
    PrefStore store(dir / "prefs.dat");
    ASSERT_TRUE(store.load());
    for (const Entry& e : entries) {
        if (e.kind == PrefKind::Int) store.setInt(e.key, e.i);
        if (e.kind == PrefKind::Float) store.setFloat(e.key, floatOf(e.floatBits));
        if (e.kind == PrefKind::String) store.setString(e.key, e.s);
    }
    for (const Entry& e : entries) expectHolds(store, e);
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(dir / "prefs.dat.tmp"));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    LogCapture log;
    PrefStore fresh(dir / "prefs.dat");
    ASSERT_TRUE(fresh.load());
    EXPECT_TRUE(log.records().empty());
    for (const Entry& e : entries) expectHolds(fresh, e);

    std::vector<std::string> expectedKeys;
    for (const Entry& e : entries) expectedKeys.push_back(e.key);
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(fresh.keys(), expectedKeys);
}

TEST(PrefStoreTest, OneValuePerKeyAndOtherKindsReadAsTheDefault) {
    TempDir dir;
    PrefStore store(dir / "prefs.dat");
    store.setInt("coins", 5);
    store.setString("coins", "five");
    EXPECT_EQ(store.kindOf("coins"), PrefKind::String);
    EXPECT_EQ(store.getInt("coins", -7), -7);
    EXPECT_EQ(store.getFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("coins"), "five");
    store.setFloat("coins", 0.25f);
    EXPECT_EQ(store.getString("coins", "none"), "none");
    EXPECT_EQ(store.getFloat("coins"), 0.25f);

    EXPECT_EQ(store.getInt("missing", 9), 9);
    EXPECT_EQ(store.getString("missing", "d"), "d");
    EXPECT_FALSE(store.kindOf("missing"));
    EXPECT_FALSE(store.hasKey("missing"));

    store.setInt("level", 3);
    store.setInt("best", 40);
    store.deleteKey("level");
    EXPECT_FALSE(store.hasKey("level"));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"best", "coins"}));

    ASSERT_TRUE(store.flush());
    PrefStore fresh(dir / "prefs.dat");
    ASSERT_TRUE(fresh.load());
    EXPECT_EQ(fresh.keys(), (std::vector<std::string>{"best", "coins"}));
    EXPECT_EQ(fresh.kindOf("coins"), PrefKind::Float);

    fresh.deleteAll();
    EXPECT_TRUE(fresh.keys().empty());
    ASSERT_TRUE(fresh.flush());
    PrefStore emptied(dir / "prefs.dat");
    ASSERT_TRUE(emptied.load());
    EXPECT_TRUE(emptied.keys().empty());
}

TEST(PrefStoreTest, ChangesReachTheFileOnlyOnFlush) {
    TempDir dir;
    PrefStore store(dir / "prefs.dat");
    ASSERT_TRUE(store.load());
    EXPECT_FALSE(store.hasUnsavedChanges());
    store.setInt("saved", 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.hasUnsavedChanges());

    store.setInt("saved", 2);
    store.setString("unsaved", "x");
    EXPECT_TRUE(store.hasUnsavedChanges());
    PrefStore fresh(dir / "prefs.dat");
    ASSERT_TRUE(fresh.load());
    EXPECT_EQ(fresh.getInt("saved"), 1);
    EXPECT_FALSE(fresh.hasKey("unsaved"));

    // load() drops what was never flushed.
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.getInt("saved"), 1);
    EXPECT_FALSE(store.hasKey("unsaved"));
}

TEST(PrefStoreTest, MissingFileIsAQuietEmptyStore) {
    TempDir dir;
    LogCapture log;
    PrefStore store(dir / "prefs.dat");
    store.setInt("stale", 1);
    EXPECT_TRUE(store.load());
    EXPECT_TRUE(store.keys().empty());
    EXPECT_TRUE(log.records().empty());
    EXPECT_FALSE(fs::exists(dir / "prefs.dat"));
}

std::string validFile() {
    TempDir dir;
    PrefStore store(dir / "prefs.dat");
    store.setInt("best", 120);
    store.setFloat("volume", 0.5f);
    store.setString("name", "Player One");
    store.setString("progress", std::string(200, 'p'));
    if (!store.flush()) return "";
    return readBytes(dir / "prefs.dat");
}

TEST(PrefStoreTest, CorruptFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const std::string valid = validFile();
    ASSERT_GT(valid.size(), 250u);
    const std::string header = valid.substr(0, 8);  // magic and version

    std::string garbage;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < 400; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        garbage.push_back(static_cast<char>(x));
    }
    std::string flipped = valid;
    flipped[valid.size() / 2] ^= 0x10;

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"cut in the magic", valid.substr(0, 3)},
        {"cut in the header", valid.substr(0, 10)},
        {"cut after the header", valid.substr(0, 12)},
        {"cut in the first entry", valid.substr(0, 20)},
        {"cut in half", valid.substr(0, valid.size() / 2)},
        {"checksum cut off", valid.substr(0, valid.size() - 4)},
        {"last byte missing", valid.substr(0, valid.size() - 1)},
        {"random garbage", garbage},
        {"garbage after a valid header", header + garbage},
        {"one bit flipped", flipped},
        {"bytes appended", valid + "more"},
        {"huge count, good checksum", withCrc(header + le32(0xFFFFFFFFu))},
        {"huge key length, good checksum", withCrc(header + le32(1) + "\x01" + le32(0xFFFFFFF0u))},
        {"unknown kind, good checksum", withCrc(header + le32(1) + "\x09" + le32(1) + "k" + le32(5))},
        {"repeated key, good checksum",
         withCrc(header + le32(2) + "\x01" + le32(1) + "k" + le32(5) + "\x01" + le32(1) + "k" + le32(6))},
        {"stray bytes before the checksum", withCrc(header + le32(0) + "zz")},
        {"newer version, good checksum", withCrc(valid.substr(0, 4) + le32(2) + le32(0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.dat";
        writeBytes(file, c.bytes);

        LogCapture log;
        PrefStore store(file);
        store.setInt("before", 1);
        EXPECT_FALSE(store.load());
        EXPECT_TRUE(store.keys().empty());
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
        EXPECT_FALSE(fs::exists(file));
        auto aside = asideFiles(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readBytes(aside[0]) == c.bytes);
        EXPECT_TRUE(log.contains(LogLevel::Error, aside[0].filename().string()));

        // The store works on from empty and keeps the damaged file.
        store.setInt("after", 2);
        ASSERT_TRUE(store.flush());
        PrefStore fresh(file);
        EXPECT_TRUE(fresh.load());
        EXPECT_EQ(fresh.keys(), std::vector<std::string>{"after"});
        EXPECT_TRUE(readBytes(aside[0]) == c.bytes);
    }
}

TEST(PrefStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.dat";
    // Occupy the names for the next few seconds so a clash is certain.
    std::vector<fs::path> earlier;
    std::time_t now = std::time(nullptr);
    for (int s = 0; s < 3; ++s) {
        std::time_t t = now + s;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(dir / ("prefs.dat.corrupt-" + std::string(stamp)));
        writeBytes(earlier.back(), "earlier " + std::to_string(s));
    }
    writeBytes(file, "damaged");
    LogCapture log;
    PrefStore store(file);
    EXPECT_FALSE(store.load());

    auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 4u);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(readBytes(earlier[s]), "earlier " + std::to_string(s));
    int holdingDamaged = 0;
    for (const auto& p : aside) holdingDamaged += readBytes(p) == "damaged";
    EXPECT_EQ(holdingDamaged, 1);
}

TEST(PrefStoreTest, UnreadableFileIsLeftAlone) {
    TempDir dir;
    const fs::path file = dir / "prefs.dat";
    fs::create_directory(file);
    LogCapture log;
    PrefStore store(file);
    EXPECT_FALSE(store.load());
    EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    store.setInt("x", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(PrefStoreTest, FailedFlushKeepsTheOldFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.dat";
    PrefStore store(file);
    store.setInt("coins", 10);
    ASSERT_TRUE(store.flush());
    const std::string before = readBytes(file);

    store.setInt("coins", 11);
    {
        test::FileSizeLimit full(4);  // the temporary file cannot be written
        LogCapture log;
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(log.contains(LogLevel::Error, file.string()));
    }
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_TRUE(readBytes(file) == before);

    EXPECT_TRUE(store.flush());
    PrefStore fresh(file);
    ASSERT_TRUE(fresh.load());
    EXPECT_EQ(fresh.getInt("coins"), 11);
}

TEST(PrefStoreTest, StoreWithoutAFileCannotBeSaved) {
    LogCapture log;
    PrefStore store{fs::path()};
    EXPECT_TRUE(store.load());
    store.setInt("x", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(log.contains(LogLevel::Error, "no file"));
}

void writeGeneration(PrefStore& store, int g) {
    for (int k = 0; k < 50; ++k) store.setInt("key" + std::to_string(k), g);
    // Generations differ in size too, so a file mixing two would not line up.
    store.setString("pad", std::string(g % 2 ? 3000 : 100, static_cast<char>('a' + g % 26)));
}

TEST(PrefStoreTest, KillDuringFlushLeavesOneWholeGeneration) {
    TempDir dir;
    const fs::path file = dir / "prefs.dat";
    {
        PrefStore store(file);
        writeGeneration(store, 0);
        ASSERT_TRUE(store.flush());
    }
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Log::setStderr(false);
            PrefStore store(file);
            bool told = false;
            for (int g = 1;; g = 3 - g) {
                writeGeneration(store, g);
                if (!store.flush()) _exit(3);
                if (!told) told = write(ready[1], "r", 1) == 1;
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);  // the child has flushed at least once
        close(ready[0]);
        usleep(static_cast<useconds_t>(300 + (round % 10) * 400));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        LogCapture log;
        PrefStore loaded(file);
        ASSERT_TRUE(loaded.load());
        EXPECT_TRUE(log.records().empty());
        EXPECT_TRUE(asideFiles(dir.path()).empty());
        ASSERT_EQ(loaded.keys().size(), 51u);
        int g = loaded.getInt("key0", -1);
        EXPECT_TRUE(g == 1 || g == 2) << g;
        for (int k = 0; k < 50; ++k) EXPECT_EQ(loaded.getInt("key" + std::to_string(k), -1), g) << k;
        PrefStore expected(dir / "expected.dat");
        writeGeneration(expected, g);
        EXPECT_EQ(loaded.getString("pad"), expected.getString("pad"));
    }
}

// The save journal: each save's values before the file is replaced, and its end once it is whole;
// a save that fails has no end. A journal that cannot be written costs one error, never the save.
TEST(PrefStoreTest, TheSaveJournalRecordsEachSaveBeforeAndAfterItIsWritten) {
    TempDir dir;
    const fs::path journal = dir / "journal.jsonl";
    PrefStore store(dir / "prefs.dat");
    store.setJournal(journal);
    store.setInt("coins", 10);
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 60);
    ASSERT_TRUE(store.flush());
    // A folder with something in it where the file should be: the rename onto it fails.
    fs::create_directories(dir / "taken" / "inside");
    store.useFile(dir / "taken");
    store.setInt("coins", 110);
    {
        LogCapture log;
        EXPECT_FALSE(store.flush());
    }
    std::vector<json> lines;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    const std::vector<json> expected = {
        {{"begin", 1}, {"prefs", {{"coins", {{"slot", "int"}, {"raw", 10}}}}}},  {{"done", 1}},
        {{"begin", 2}, {"prefs", {{"coins", {{"slot", "int"}, {"raw", 60}}}}}},  {{"done", 2}},
        {{"begin", 3}, {"prefs", {{"coins", {{"slot", "int"}, {"raw", 110}}}}}},
    };
    EXPECT_EQ(lines, expected);

    PrefStore unjournaled(dir / "other.dat");
    unjournaled.setJournal(dir / "missing" / "journal.jsonl");
    LogCapture log;
    unjournaled.setInt("coins", 1);
    EXPECT_TRUE(unjournaled.flush());
    EXPECT_TRUE(unjournaled.flush());
    EXPECT_EQ(log.count(LogLevel::Error, "cannot write the save journal"), 1);
    PrefStore saved(dir / "other.dat");
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.getInt("coins"), 1);
}

// A save cut short by a kill leaves its temporary copy; the next start removes those copies and
// nothing else: not another file's, not a copy moved aside, not a folder or a link of that name.
TEST(PrefStoreTest, TheStartRemovesTheCopiesOfSavesCutShortAndNothingElse) {
    TempDir dir;
    PrefStore store(dir / "prefs.dat");
    store.setInt("coins", 5);
    ASSERT_TRUE(store.flush());
    for (const char* name : {"prefs.dat.tmp-a1b2c3", "prefs.dat.tmp-d4e5f6", "other.dat.tmp-a1b2c3",
                             "prefs.dat.corrupt-20260101-000000", "prefs.dat.before-load"})
        writeBytes(dir / name, "STPF");
    fs::create_directory(dir / "prefs.dat.tmp-folder");
    fs::create_symlink(dir / "other.dat.tmp-a1b2c3", dir / "prefs.dat.tmp-link");

    EXPECT_EQ(store.removeUnfinishedSaves(), 2);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.dat.tmp-a1b2c3", "prefs.dat", "prefs.dat.before-load",
                                              "prefs.dat.corrupt-20260101-000000", "prefs.dat.tmp-folder",
                                              "prefs.dat.tmp-link"}));
    EXPECT_EQ(store.removeUnfinishedSaves(), 0);
    PrefStore saved(dir / "prefs.dat");
    ASSERT_TRUE(saved.load());
    EXPECT_EQ(saved.getInt("coins"), 5);
}

TEST(PrefDumpTest, DumpsEverySlotAndMarksWhatJsonCannotHold) {
    PrefStore store{fs::path()};
    store.setInt("best", -120);
    store.setFloat("volume", 0.1f);
    store.setFloat("ratio", floatOf(0x7FC0BEEFu));
    store.setFloat("edge", -INFINITY);
    store.setString("name", "\xE3\x81\x82 one");
    store.setString("broken", "ok\xFF");
    store.setString("\xEF\xBF\xBD", "valid key");
    store.setString("\xFE", "clashes after cleaning");

    const json expected = json::parse(R"js({
        "best": {"slot": "int", "raw": -120},
        "volume": {"slot": "float", "raw": 0.10000000149011612},
        "ratio": {"slot": "float", "raw": null, "bits": "0x7fc0beef"},
        "edge": {"slot": "float", "raw": null, "bits": "0xff800000"},
        "name": {"slot": "string", "raw": "\u3042 one"},
        "broken": {"slot": "string", "raw": "ok\ufffd", "rawHex": "6f6bff"},
        "\ufffd": {"slot": "string", "raw": "valid key"},
        "\ufffd (2)": {"slot": "string", "raw": "clashes after cleaning", "keyHex": "fe"}
    })js");
    json dumped = dumpPrefs(store);
    EXPECT_EQ(dumped, expected) << dumped.dump(2);
    EXPECT_NO_THROW((void)dumped.dump());
}

TEST(PrefEngineTest, EngineStoreFollowsItsFile) {
    TempDir dir;
    {
        eng::test::TestEngine engine;
        eng::PrefStore::of(engine).useFile(dir / "prefs.dat");
        ASSERT_TRUE(eng::PrefStore::of(engine).load());
        eng::PrefStore::of(engine).setInt("stars", 3);
        ASSERT_TRUE(eng::PrefStore::of(engine).flush());
    }
    eng::test::TestEngine engine;
    EXPECT_FALSE(eng::PrefStore::of(engine).hasKey("stars"));
    eng::PrefStore::of(engine).useFile(dir / "prefs.dat");
    EXPECT_EQ(eng::PrefStore::of(engine).file(), dir / "prefs.dat");
    ASSERT_TRUE(eng::PrefStore::of(engine).load());
    EXPECT_EQ(eng::PrefStore::of(engine).getInt("stars"), 3);
}

TEST(PrefEngineTest, RunnerLoadsAtStartAndSavesAtQuit) {
    TempDir dir;
    {
        PrefStore store(dir / "prefs.dat");
        store.setInt("runs", 4);
        ASSERT_TRUE(store.flush());
    }
    int seen = -1;
    GameHooks hooks;
    hooks.beforeFirstScene = [&](Engine& engine) {
        seen = eng::PrefStore::of(engine).getInt("runs", -1);
        eng::PrefStore::of(engine).setInt("runs", seen + 1);  // never flushed by the game
    };
    std::string dataDir = dir.path().string();
    // An engine-only scene: the game's scenes (the demonstration ones too) need the game's types, which
    // these hooks do not register.
    dir.write("content/build.json", R"({"kind": "build", "scenes": ["Plain"]})");
    dir.write("content/Scenes/Plain.json",
              R"({"kind": "scene", "objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})");
    std::vector<std::string> args = {"stacktumble", "--headless", "--frames",
                                     "2",           "--content",  (dir / "content").string(),
                                     "--data-dir",  dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    LogCapture log;
    EXPECT_EQ(runApp(static_cast<int>(argv.size()), argv.data(), hooks), 0);
    EXPECT_EQ(seen, 4);
    PrefStore after(dir / "prefs.dat");
    ASSERT_TRUE(after.load());
    EXPECT_EQ(after.getInt("runs"), 5);
}

TEST(PrefEngineTest, ExecutableDumpsTheStoreAsJson) {
    TempDir dir;
    PrefStore store(dir / "prefs.dat");
    store.setInt("best", 77);
    store.setFloat("volume", 0.75f);
    store.setString("name", "\xE3\x81\x82");
    store.setString("raw\xFF", "\x80");
    ASSERT_TRUE(store.flush());

    for (const char* extra : {"", " --headless"}) {
        SCOPED_TRACE(extra);
        std::string command = std::string("'") + ST_ENGINE_RUNNER + "' --dump-prefs" + extra +
                              " --data-dir '" + dir.path().string() + "'";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        json parsed = json::parse(out, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << out;
        EXPECT_EQ(parsed, dumpPrefs(store));
        EXPECT_NE(out.find("\n  \"best\": {\n    \""), std::string::npos) << out;  // two-space indent
    }
    EXPECT_TRUE(asideFiles(dir.path()).empty());
}

}  // namespace
}  // namespace eng
