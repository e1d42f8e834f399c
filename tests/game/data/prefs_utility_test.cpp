/*
 * Tests how typed values become stored preferences and come back, over a real store in a temporary
 * folder. The fixture points PrefsUtility at that store, so a test can save through PrefsUtility
 * and inspect the raw slot, or plant a raw value and load it through PrefsUtility. Further tests
 * cover defaults for missing and unreadable values, time zones, the decimal separator and the
 * fallback to a live engine's store. The list codec is checked at the end on its own, against
 * vectors read from files.
 */
#include "game/data/prefs/prefs_utility.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/codec/base64.h"
#include "game/data/codec/dictionary_codec.h"
#include "game/data/codec/list_codec.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using eng::LogCapture;
using eng::LogLevel;
using eng::PrefKind;

// Decimals follow the player's locale; these tests start from the C one, whatever the machine's is.
class PrefsUtilityTest : public test::PlayerDataTest {
    // As a member it is set up before SetUp runs and put back after TearDown, so the whole test
    // sees the C locale in its environment.
    test::ScopedEnvironment locale_{{"LC_ALL", "C"}, {"LC_NUMERIC", nullptr}, {"LANG", nullptr}};
};

TEST_F(PrefsUtilityTest, WritesEachTypeInItsStoredForm) {
    // Changing the environment does not alter the locale a running process already has, so that
    // one is set separately.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "C"));
    StringIntDictionary table;
    table.set("0", 120);
    // Ticks are 100 ns steps since the year 1; this count is midnight of 2000-01-01.
    const DotNetDate utc{630'822'816'000'000'000, DotNetDate::Kind::Utc};

    PrefsUtility::Save("count", std::int32_t{-7});
    PrefsUtility::Save("volume", 0.25f);
    PrefsUtility::Save("name", std::string("\xE3\x81\x82 one"));
    // A literal converts to bool more readily than to std::string, so without an overload for it
    // this call would store a flag.
    PrefsUtility::Save("literal", "plain");  // text, not a flag
    PrefsUtility::Save("is_first_clear", true);
    PrefsUtility::Save("is_get_new_char", false);
    // 150 with two decimal places and the sign set is -1.50; the trailing zero is part of the
    // value and has to survive.
    PrefsUtility::Save("price", Decimal128{150, 0, 0, 2, true});
    PrefsUtility::Save("when", utc);
    PrefsUtility::SaveDict("HIGH_SCORE_KEY", table);
    PrefsUtility::SaveList("numbers", std::vector<std::int32_t>{1});
    ASSERT_TRUE(store().flush());

    // A second store reads the file again, so these checks see what was flushed and not what the
    // first store has in memory.
    eng::PrefStore disk = onDisk();
    EXPECT_EQ(disk.getInt("count", 0), -7);
    EXPECT_EQ(disk.getFloat("volume", 0), 0.25f);
    // Everything but ints and floats ends up in a string slot. A true flag is stored as its key
    // name, and a UTC date as its ticks with bit 62 set.
    const std::map<std::string, std::string> texts = {
        {"name", "\xE3\x81\x82 one"},
        {"literal", "plain"},
        {"is_first_clear", "is_first_clear"},
        {"is_get_new_char", ""},
        {"price", "-1.50"},
        {"when", std::to_string(630'822'816'000'000'000 | (std::int64_t{1} << 62))},
        {"HIGH_SCORE_KEY", encodeDictionaryText(table)},
        {"numbers", encodeIntListText(std::vector<std::int32_t>{1})},
    };
    for (const auto& [key, text] : texts) {
        EXPECT_EQ(disk.kindOf(key), PrefKind::String) << key;
        EXPECT_EQ(disk.getString(key, "?"), text) << key;
    }

    // Starting a new run drops cached values, so the loads below have to come from the file.
    newRun();
    // Each default differs from the saved value; a load that fell back to it would be noticed.
    EXPECT_EQ(PrefsUtility::Load("count", 3), -7);
    EXPECT_EQ(PrefsUtility::Load("volume", 1.0f), 0.25f);
    EXPECT_EQ(PrefsUtility::Load("name", ""), "\xE3\x81\x82 one");
    EXPECT_TRUE(PrefsUtility::Load("is_first_clear", false));
    EXPECT_FALSE(PrefsUtility::Load("is_get_new_char", true));  // there, and empty
    EXPECT_EQ(PrefsUtility::Load("price", Decimal128{}), (Decimal128{150, 0, 0, 2, true}));
    EXPECT_EQ(PrefsUtility::Load("when", DotNetDate{}), utc);
    EXPECT_EQ(PrefsUtility::LoadDict("HIGH_SCORE_KEY").entries(), table.entries());
    EXPECT_EQ(PrefsUtility::LoadList<std::int32_t>("numbers"), std::vector<std::int32_t>{1});
}

TEST_F(PrefsUtilityTest, MissingKeysGiveTheDefaultAndNewContainers) {
    const DotNetDate date{5, DotNetDate::Kind::Local};
    EXPECT_EQ(PrefsUtility::Load("none", 42), 42);
    EXPECT_EQ(PrefsUtility::Load("none", -0.5f), -0.5f);
    EXPECT_EQ(PrefsUtility::Load("none", "fallback"), "fallback");
    EXPECT_TRUE(PrefsUtility::Load("none", true));
    EXPECT_FALSE(PrefsUtility::Load("none", false));
    EXPECT_EQ(PrefsUtility::Load("none", date), date);
    EXPECT_EQ(PrefsUtility::Load("none", Decimal128{7, 0, 0, 1, false}), (Decimal128{7, 0, 0, 1, false}));
    EXPECT_TRUE(PrefsUtility::LoadDict("none").empty());
    EXPECT_TRUE(PrefsUtility::LoadList<std::string>("none").empty());
    // Loading must not write the default back: after all these misses the store still has no key.
    EXPECT_TRUE(store().keys().empty());
}

TEST_F(PrefsUtilityTest, AnyNonEmptyTextReadsAsTrue) {
    const std::pair<const char*, bool> cases[] = {
        {"is_first_clear", true}, {"something else", true}, {"0", true}, {"false", true}, {"", false}};
    // Texts that look like a "no", such as "0" and "false", still read as true, because the
    // content is not interpreted.
    for (const auto& [text, value] : cases) {
        store().setString("flag", text);
        // The default is the opposite of the expected value, so falling back to it fails the
        // check.
        EXPECT_EQ(PrefsUtility::Load("flag", !value), value) << "'" << text << "'";
    }
}

TEST_F(PrefsUtilityTest, ALocalDateKeepsItsInstantAcrossZones) {
    std::optional<DotNetDate> local;
    {
        test::ScopedZone zone("Asia/Tokyo");
        // In Tokyo this instant is 21:00 on the wall clock, and a local date keeps its ticks in
        // wall clock time.
        local = DotNetDate::fromUnixSeconds(1'625'140'800, DotNetDate::Kind::Local);  // 2021-07-01 12:00 UTC
        ASSERT_TRUE(local);
        PrefsUtility::Save("when", *local);
        // Bit 63 is the sign bit of the 64-bit number, so a local date is stored as a negative
        // one.
        EXPECT_EQ(store().getString("when").front(), '-');  // bit 63 set
        EXPECT_EQ(PrefsUtility::Load("when", DotNetDate{}), *local);
    }
    // The stored text stays the same while the zone changes: 21:00 in Tokyo reads as 08:00 in New
    // York and as 14:00 in Berlin.
    for (const char* zone : {"America/New_York", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        test::ScopedZone scope(zone);
        DotNetDate read = PrefsUtility::Load("when", DotNetDate{});
        EXPECT_EQ(read.kind, DotNetDate::Kind::Local);
        EXPECT_NE(read.ticks, local->ticks);             // another wall clock ...
        EXPECT_EQ(read.toUnixSeconds(), 1'625'140'800);  // ... the same instant
    }
}

TEST_F(PrefsUtilityTest, ATableIsStoredInItsWholeZeroPaddedBuffer) {
    StringIntDictionary table;
    table.set("0", 120);
    table.set("30", 4567);
    table.set("60", -89);
    PrefsUtility::SaveDict("HIGH_SCORE_KEY", table);

    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = decodeBase64(store().getString("HIGH_SCORE_KEY"), error);
    ASSERT_TRUE(bytes) << error;
    std::size_t size = bytes->size();
    // The second test holds only for powers of two: 256 & 255 is 0, while 300 & 299 is 296.
    EXPECT_TRUE(size >= 256 && (size & (size - 1)) == 0) << size;
    EXPECT_EQ(bytes->back(), 0);
    // The zeros after the end of the stream must not disturb the reader.
    EXPECT_EQ(PrefsUtility::LoadDict("HIGH_SCORE_KEY").entries(), table.entries());
}

// The device's separator is the player's locale from the environment; the process keeps its own, so
// every other number is written as before.
TEST_F(PrefsUtilityTest, DecimalsFollowTheDeviceSeparator) {
    // On a developer's machine a missing locale skips the test; in CI the helper has already
    // recorded a failure by then.
    if (!test::localeInstalled("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
    // The object must be kept in a variable: its destructor restores the environment, so a
    // discarded result would undo the change at once.
    auto player = test::playerLocale("de_DE.UTF-8");
    PrefsUtility::Save("price", Decimal128{150, 0, 0, 2, false});
    PrefsUtility::Save("volume", 0.25f);
    EXPECT_EQ(store().getString("price"), "1,50");
    // Reading has to accept the same comma that writing produced.
    EXPECT_EQ(PrefsUtility::Load("price", Decimal128{}), (Decimal128{150, 0, 0, 2, false}));
    // A null locale only asks for the current one. It must still be C, or the snprintf below would
    // print a comma as well.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    EXPECT_STREQ(printed, "1.50");
}

TEST_F(PrefsUtilityTest, UnreadableValuesGiveTheDefaultAndNameTheKey) {
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "C"));
    const DotNetDate date{5, DotNetDate::Kind::Utc};
    const Decimal128 price{3, 0, 0, 0, false};
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<bool()> readsDefault;
    };
    // Builds a step that plants the text in the slot. The text is captured by value, since the
    // step runs long after this call has returned.
    auto text = [this](std::string t) { return [this, t] { store().setString("bad", t); }; };
    // Two cases sit just past a limit: 3155378976000000000 ticks is the first instant of the year
    // 10000, and 30 digits are more than a 96-bit decimal can hold. Others store a well-formed
    // value of the wrong type, which has to be turned down like broken text.
    const Case cases[] = {
        {"a date that is not a number", text("16:32 yesterday"),
         [&] { return PrefsUtility::Load("bad", date) == date; }},
        {"a date past year 9999", text("3155378976000000000"),
         [&] { return PrefsUtility::Load("bad", date) == date; }},
        {"a date in an int slot", [this] { store().setInt("bad", 4); },
         [&] { return PrefsUtility::Load("bad", date) == date; }},
        {"a decimal that is not one", text("1.5.0"),
         [&] { return PrefsUtility::Load("bad", price) == price; }},
        {"a decimal of 30 digits", text("123456789012345678901234567890"),
         [&] { return PrefsUtility::Load("bad", price) == price; }},
        {"a flag in an int slot", [this] { store().setInt("bad", 1); },
         [] { return PrefsUtility::Load("bad", false) == false; }},
        {"a table that is not Base64", text("not base64!"),
         [] { return PrefsUtility::LoadDict("bad").empty(); }},
        {"a list that holds a table", text(encodeDictionaryText({})),
         [] { return PrefsUtility::LoadList<std::int32_t>("bad").empty(); }},
        {"a string list read from an int list", text(encodeIntListText(std::vector<std::int32_t>{4})),
         [] { return PrefsUtility::LoadList<std::string>("bad").empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one key, so the value and slot kind of the case before are cleared
        // first.
        store().deleteAll();
        c.store();
        // Capturing starts after the value is planted, so the error found below comes from the
        // load.
        LogCapture log;
        EXPECT_TRUE(c.readsDefault());
        EXPECT_TRUE(log.contains(LogLevel::Error, "\"bad\""))
            << (log.records().empty() ? "" : log.records()[0].message);
    }
}

TEST_F(PrefsUtilityTest, WithoutAStoreOfItsOwnItUsesTheLiveEngines) {
    // With its own store taken away, PrefsUtility has to find the one of the engine created next;
    // that engine must be alive during the save.
    PrefsUtility::SetStore(nullptr);
    eng::test::TestEngine engine;
    PrefsUtility::Save("seen", 5);
    EXPECT_EQ(eng::PrefStore::of(engine).getInt("seen"), 5);
    EXPECT_FALSE(store().hasKey("seen"));
}

// Lists, checked against what the runtime itself wrote (tests/game/data/dotnet/lists.txt).
struct ListVector {
    // The form is the row's first column: "list" vectors are checked in both directions,
    // "readlist" ones only for reading.
    std::string name, form, type, text;
    std::vector<std::string> items;
};

// Rows start with their kind. An "item" row adds one element to a named list, and a "list" or
// "readlist" row completes the vector. The items are copied at that moment, so they have to stand
// above their list row in the file; a list without item rows comes out empty.
std::vector<ListVector> listVectors() {
    std::vector<ListVector> out;
    std::map<std::string, std::vector<std::string>> items;
    for (const auto& row : test::vectorRows("lists.txt")) {
        if (row.size() == 3 && row[0] == "item") items[row[1]].push_back(row[2]);
        if (row.size() == 4 && (row[0] == "list" || row[0] == "readlist"))
            out.push_back({row[1], row[0], row[2], row[3], items[row[1]]});
    }
    return out;
}

TEST(ListCodec, ReadsAndWritesWhatTheRuntimeWrites) {
    std::vector<ListVector> vectors = listVectors();
    // A minimum count keeps the test from passing on a file that is short or holds no list rows,
    // when the loop would check little or nothing.
    ASSERT_GE(vectors.size(), 15u);
    for (const ListVector& v : vectors) {
        SCOPED_TRACE(v.name);
        std::string error;
        if (v.type == "int") {
            std::vector<std::int32_t> expected;
            for (const auto& item : v.items) expected.push_back(std::stoi(item));
            std::optional<std::vector<std::int32_t>> read = decodeIntListText(v.text, error);
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(*read, expected);
            // Encoding must reproduce the text exactly, not merely something that reads back
            // alike.
            if (v.form == "list") {
                EXPECT_EQ(encodeIntListText(expected), v.text);
            }
        } else {
            std::optional<std::vector<std::string>> read = decodeStringListText(v.text, error);
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(*read, v.items);
            if (v.form == "list") {
                EXPECT_EQ(encodeStringListText(v.items), v.text);
            }
        }
    }
}

TEST(ListCodec, TurnsDownOtherTypesAndBrokenStreams) {
    std::string table;
    for (const auto& row : test::vectorRows("tables.txt"))
        if (row.size() == 3 && row[0] == "table" && row[1] == "modes") table = row[2];
    // The table stays empty if the file has no such row, and the first case below would then test
    // something else.
    ASSERT_FALSE(table.empty());
    std::vector<std::uint8_t> cut = writeIntListStream(std::vector<std::int32_t>{1, 2, 3});
    // Sixty bytes end inside the stream, before the list is complete.
    cut.resize(60);
    // The first two cases are intact values of another type, and the error has to say so. The
    // others are damaged: one is cut short, and the last has seven characters, which is no whole
    // number of Base64 groups of four.
    const std::pair<std::string, const char*> cases[] = {
        {table, "Dictionary"},
        {encodeStringListText(std::vector<std::string>{"a"}), "not a List<int>"},
        {encodeBase64(cut), ""},
        {"AAEAAAD", ""},
    };
    for (const auto& [text, fragment] : cases) {
        std::string error;
        EXPECT_FALSE(decodeIntListText(text, error));
        EXPECT_NE(error.find(fragment), std::string::npos) << error;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace st
