/*
 * Checks how the player data behind UserData's static accessors moves between memory, the
 * preference store and its file. Most plain setters write to the store and flush at once, whereas
 * the coin, play and win counters wait for the next flush. The high score table, the mute flag and
 * the house ad button time are instead cached on first read or assignment and reach the store
 * through Save(). The tests compare store(), the live store, with onDisk(), what the file holds,
 * and use newRun() to start again from the file, which drops cached values and unflushed changes.
 * Damaged values must give defaults, and a damaged score table must also be backed up.
 */
#include "game/data/user/user_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "game/data/codec/base64.h"
#include "game/data/codec/dictionary_codec.h"
#include "tests/game/data/data_test_support.h"

namespace st {
namespace {

using eng::LogCapture;
using eng::LogLevel;
using eng::PrefKind;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class UserDataTest : public test::PlayerDataTest {};

TEST_F(UserDataTest, AFreshInstallReadsTheDefaultsAndStoresNothing) {
    EXPECT_EQ(UserData::PlayCount(), 0);
    EXPECT_EQ(UserData::isPlayWin(), 0);
    EXPECT_EQ(UserData::coinCount(), 0);
    EXPECT_EQ(UserData::getLastUseSkin(), 1);
    EXPECT_EQ(UserData::getLastUsePlayer(), 1);
    // Skin 1 and player 1 count as unlocked while their keys are missing. Stage 1 has no such
    // exception.
    EXPECT_TRUE(UserData::isUnlockSkin(1));
    EXPECT_TRUE(UserData::isUnlockPlayer(1));
    EXPECT_FALSE(UserData::isUnlockSkin(2));
    EXPECT_FALSE(UserData::isUnlockPlayer(2));
    EXPECT_FALSE(UserData::isUnlockStage(1));
    EXPECT_EQ(UserData::getCurrentPlayer(), 1);
    EXPECT_EQ(UserData::getCurrentScene(), 1);
    EXPECT_EQ(UserData::getCurrentGameMode(), 0);
    EXPECT_EQ(UserData::getCurrentGameStage(), 0);
    EXPECT_TRUE(UserData::isFirstVersion());
    EXPECT_TRUE(UserData::isFirstGacha());
    EXPECT_EQ(UserData::getNewGachaPlayer(), 0);
    EXPECT_EQ(UserData::getPercentAppearNewChar(), 30);
    EXPECT_EQ(UserData::getPercentRedBall(), 100);
    EXPECT_FALSE(UserData::isGetNewChar());
    EXPECT_FALSE(UserData::isAddCoinDebug());
    EXPECT_TRUE(UserData::HighScoreDict().empty());
    EXPECT_EQ(UserData::HighScore(), 0);
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(UserData::TimeOfPushedHouseAdButton(), UserData::defaultTimeOfPushedHouseAdButton());
    // The getters must not write their defaults back, or a fresh install could no longer be told
    // from a stored choice.
    EXPECT_TRUE(store().keys().empty());
}

TEST_F(UserDataTest, ReadsClampAndMarkersCompareAsStored) {
    // One row stores a raw integer under a key and names the getter that interprets it. Getters
    // returning bool are wrapped in lambdas, so that all results compare as integers.
    struct Case {
        const char* key;
        std::int32_t stored;
        std::function<std::int32_t()> read;
        std::int32_t expected;
    };
    // Last skin and last player are raised to at least 1, and the new character chance to at least
    // 30, so 10 reads as 30 and 55 stays 55. The current scene and the red ball chance are
    // returned as stored, even 0. The gacha and coin markers compare with one exact number, 198
    // and 102, while the unlock and new character flags also accept values such as 5 and -1.
    const Case cases[] = {
        {"key_last_skin", 0, UserData::getLastUseSkin, 1},
        {"key_last_skin", -3, UserData::getLastUseSkin, 1},
        {"key_last_skin", 4, UserData::getLastUseSkin, 4},
        {"key_last_player", 0, UserData::getLastUsePlayer, 1},
        {"key_last_player", 47, UserData::getLastUsePlayer, 47},
        {"percent_appear_new_char", 10, UserData::getPercentAppearNewChar, 30},
        {"percent_appear_new_char", 55, UserData::getPercentAppearNewChar, 55},
        {"key_current_scene", 0, UserData::getCurrentScene, 0},
        {"percent_red_ball_color", 0, UserData::getPercentRedBall, 0},
        {"key_is_first_Version", 0, [] { return std::int32_t{UserData::isFirstVersion()}; }, 0},
        {"key_is_first_Version", 2, [] { return std::int32_t{UserData::isFirstVersion()}; }, 0},
        {"key_is_first_gacha", 197, [] { return std::int32_t{UserData::isFirstGacha()}; }, 1},
        {"key_is_first_gacha", 198, [] { return std::int32_t{UserData::isFirstGacha()}; }, 0},
        {"COIN_DEBUG", 101, [] { return std::int32_t{UserData::isAddCoinDebug()}; }, 0},
        {"COIN_DEBUG", 102, [] { return std::int32_t{UserData::isAddCoinDebug()}; }, 1},
        {"key_stage_isunlock_index_3", 5, [] { return std::int32_t{UserData::isUnlockStage(3)}; }, 1},
        {"_get_new_character", -1, [] { return std::int32_t{UserData::isGetNewChar()}; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // The same key is overwritten from row to row without a reset, which works because these
        // getters read the store on each call.
        store().setInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(UserDataTest, UnlockFlagsReadWhatWasStoredEvenForTheStarters) {
    UserData::setUnLockSkin(3, false);
    EXPECT_FALSE(UserData::isUnlockSkin(3));
    // Locking stores a 0 instead of removing the key. The fallback of -1 tells the two apart.
    EXPECT_EQ(store().getInt("key_skin_isunlock_index_3", -1), 0);
    // The starter exception applies only while the key is missing; once a 0 is stored, skin 1 is
    // locked like any other.
    UserData::setUnLockSkin(1, false);
    EXPECT_FALSE(UserData::isUnlockSkin(1));
    UserData::setUnLockPlayer(1, false);
    EXPECT_FALSE(UserData::isUnlockPlayer(1));
    UserData::setUnLockPlayer(48, true);
    EXPECT_TRUE(UserData::isUnlockPlayer(48));
    EXPECT_EQ(store().getInt("key_character_isunlock_index_48"), 1);
    UserData::setUnLockStage(21, true);
    EXPECT_TRUE(UserData::isUnlockStage(21));
}

TEST_F(UserDataTest, CountersReachTheFileOnlyWithTheNextFlush) {
    UserData::coinCount(250);
    UserData::PlayCount(3);
    UserData::isPlayWin(1);
    // The live store already has the new value, although the file does not yet have the key.
    EXPECT_EQ(UserData::coinCount(), 250);
    EXPECT_FALSE(onDisk().hasKey("COIN_COUNT_KEY"));

    UserData::setCurrentGameMode(30);  // flushes at once, and with it the counters
    eng::PrefStore disk = onDisk();
    EXPECT_EQ(disk.getInt("key_current_gamemode"), 30);
    // A flush writes the whole store, so the pending counters go out along with the game mode.
    EXPECT_EQ(disk.getInt("COIN_COUNT_KEY"), 250);
    EXPECT_EQ(disk.getInt("PLAY_COUNT_KEY"), 3);
    EXPECT_EQ(disk.getInt("PLAY_WIN_KEY"), 1);

    // The 260 never leaves memory, so the next run finds the 250 from the earlier flush.
    UserData::coinCount(260);
    newRun();  // quit without a flush
    EXPECT_EQ(UserData::coinCount(), 250);
}

TEST_F(UserDataTest, EveryFlushingSetterReachesTheFileAtOnce) {
    // Pairs a setter with the key it must write and the integer expected in the file. The setters
    // that take no argument store a fixed marker: 0, 198 or 102.
    struct Case {
        const char* key;
        std::function<void()> set;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"key_last_skin", [] { UserData::setLastUseSkin(3); }, 3},
        {"key_last_player", [] { UserData::setLastUsePlayer(9); }, 9},
        {"key_skin_isunlock_index_2", [] { UserData::setUnLockSkin(2, true); }, 1},
        {"key_character_isunlock_index_5", [] { UserData::setUnLockPlayer(5, true); }, 1},
        {"key_stage_isunlock_index_4", [] { UserData::setUnLockStage(4, true); }, 1},
        {"key_current_character", [] { UserData::setCurrentPlayer(12); }, 12},
        {"key_current_scene", [] { UserData::setCurrentScene(6); }, 6},
        {"key_current_gamemode", [] { UserData::setCurrentGameMode(60); }, 60},
        {"key_current_gamestage", [] { UserData::setCurrentGameStage(7); }, 7},
        {"key_is_first_Version", UserData::setIsFirstVersion, 0},
        {"key_is_first_gacha", UserData::setIsFirstGacha, 198},
        {"key_gacha_character", [] { UserData::setNewGachaPlayer(44); }, 44},
        {"percent_appear_new_char", [] { UserData::setPercentAppearNewChar(40); }, 40},
        {"percent_red_ball_color", [] { UserData::setPercentRedBall(70); }, 70},
        {"_get_new_character", [] { UserData::setGetNewChar(true); }, 1},
        {"COIN_DEBUG", UserData::setCoinDebug, 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        // The file is opened anew after each setter and nothing calls Save(), so the value can
        // only have come from the setter's own flush.
        eng::PrefStore disk = onDisk();
        EXPECT_EQ(disk.kindOf(c.key), PrefKind::Int);
        // The fallback of -1 matters for key_is_first_Version, whose stored value is 0 and would
        // otherwise look like a missing key.
        EXPECT_EQ(disk.getInt(c.key, -1), c.stored);
    }
}

TEST_F(UserDataTest, SaveOnAFreshInstallWritesItsKeysInTheirStoredForms) {
    // The default button time is a local time, so its stored ticks depend on the zone. Fixing the
    // zone makes the expected number the same on every machine.
    test::ScopedZone zone("Asia/Tokyo");
    LogCapture log;
    UserData::Save();
    eng::PrefStore disk = onDisk();
    // Save() writes just these four keys; the coin count and the other settings are not created by
    // it.
    EXPECT_EQ(disk.keys(), (std::vector<std::string>{"HIGH_SCORE_KEY", "IS_MUTE_KEY", "PLAY_COUNT_KEY",
                                                     "TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"}));
    EXPECT_EQ(disk.kindOf("PLAY_COUNT_KEY"), PrefKind::Int);
    EXPECT_EQ(disk.getInt("PLAY_COUNT_KEY", -1), 0);
    EXPECT_EQ(disk.kindOf("IS_MUTE_KEY"), PrefKind::String);
    // The "?" would come back only if the key were missing.
    EXPECT_EQ(disk.getString("IS_MUTE_KEY", "?"), "");
    // 2000-01-01 16:32 in Tokyo is 07:32 UTC: its ticks with bit 63 set.
    std::uint64_t utcTicks = 630'822'816'000'000'000 + (7 * 3600 + 32 * 60) * 10'000'000ULL;
    EXPECT_EQ(disk.getString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"),
              std::to_string(static_cast<std::int64_t>(utcTicks | (std::uint64_t{1} << 63))));
    // An empty table is still written, as an encoded empty dictionary.
    EXPECT_EQ(disk.getString("HIGH_SCORE_KEY"), encodeDictionaryText(StringIntDictionary()));
    EXPECT_EQ(log.count(LogLevel::Info, "UserData: the player data was saved"), 1);
}

TEST_F(UserDataTest, SaveKeepsTheStoredValuesOfWhatWasNeverRead) {
    StringIntDictionary table;
    table.set("0", 300);
    table.set("30", 41);
    const std::string tableText = encodeDictionaryText(table);
    // A muted setting is stored as the key's own name.
    store().setString("IS_MUTE_KEY", "IS_MUTE_KEY");
    store().setString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", "630822816000000000");
    store().setString("HIGH_SCORE_KEY", tableText);
    store().setInt("PLAY_COUNT_KEY", 12);
    // Nothing has been read in this run, so Save() has to take up the stored values before it
    // writes. Otherwise it would replace the player's scores and date with defaults.
    UserData::Save();
    eng::PrefStore disk = onDisk();
    EXPECT_EQ(disk.getString("IS_MUTE_KEY"), "IS_MUTE_KEY");
    EXPECT_EQ(disk.getString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"), "630822816000000000");
    EXPECT_EQ(disk.getString("HIGH_SCORE_KEY"), tableText);
    EXPECT_EQ(disk.getInt("PLAY_COUNT_KEY"), 12);
}

TEST_F(UserDataTest, TheCachedValuesAreReadOnceAndReachTheStoreOnlyThroughSave) {
    StringIntDictionary stored;
    stored.set("0", 100);
    store().setString("HIGH_SCORE_KEY", encodeDictionaryText(stored));
    store().setString("IS_MUTE_KEY", "");
    // Flushed so that these values survive the newRun() below, which the later unflushed edits do
    // not.
    ASSERT_TRUE(store().flush());

    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(UserData::HighScoreDict().get("0"), 100);
    // Read once: later changes to the store are not seen.
    store().setString("IS_MUTE_KEY", "IS_MUTE_KEY");
    store().setString("HIGH_SCORE_KEY", encodeDictionaryText(StringIntDictionary()));
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(UserData::HighScoreDict().get("0"), 100);
    // Drops the cached values together with the two unflushed edits, so the table with 100 is
    // current again.
    newRun();

    const DotNetDate pressed{637'000'000'000'000'000, DotNetDate::Kind::Utc};
    UserData::IsMute(true);
    // HighScoreDict() gives access to the cached table itself, so this edit needs no assignment
    // but stays in memory until Save().
    UserData::HighScoreDict().set("30", 77);
    UserData::TimeOfPushedHouseAdButton(pressed);
    UserData::setCurrentScene(2);  // a flush, but the cached values are not in the store yet
    eng::PrefStore disk = onDisk();
    EXPECT_EQ(disk.getString("IS_MUTE_KEY"), "");
    EXPECT_FALSE(disk.hasKey("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"));

    UserData::Save();
    newRun();
    EXPECT_TRUE(UserData::IsMute());
    // The entry from the file and the one added in memory are both there, so the first edit loaded
    // the stored table instead of starting an empty one.
    EXPECT_EQ(UserData::HighScoreDict().entries(),
              (std::vector<StringIntDictionary::Entry>{{"0", 100}, {"30", 77}}));
    EXPECT_EQ(UserData::TimeOfPushedHouseAdButton(), pressed);
}

TEST_F(UserDataTest, AnAssignmentBeforeTheFirstReadIsNotReplacedByTheStoredValue) {
    StringIntDictionary stored;
    stored.set("0", 100);
    store().setString("HIGH_SCORE_KEY", encodeDictionaryText(stored));
    store().setString("IS_MUTE_KEY", "IS_MUTE_KEY");
    store().setString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", "630822816000000000");

    StringIntDictionary assigned;
    assigned.set("60", 5);
    const DotNetDate pressed{637'000'000'000'000'000, DotNetDate::Kind::Utc};
    // Assigning has to mark the value as loaded. Otherwise the first getter would fetch the stored
    // one and discard the assignment.
    UserData::HighScoreDict(assigned);
    // The stored setting is muted and the assigned one is not, so a getter that still consulted
    // the store would return true.
    UserData::IsMute(false);
    UserData::TimeOfPushedHouseAdButton(pressed);

    EXPECT_EQ(UserData::HighScoreDict().entries(), assigned.entries());
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(UserData::TimeOfPushedHouseAdButton(), pressed);
    UserData::Save();
    eng::PrefStore disk = onDisk();
    EXPECT_EQ(disk.getString("HIGH_SCORE_KEY"), encodeDictionaryText(assigned));
    EXPECT_EQ(disk.getString("IS_MUTE_KEY"), "");
    EXPECT_EQ(disk.getString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY"), pressed.toBinaryText());
}

TEST_F(UserDataTest, MuteChangesAreAnnouncedInSubscriptionOrderAfterTheValueIsSet) {
    std::vector<std::string> heard;
    // The event starts out with one handler that does nothing, so its size is 1 before anyone
    // subscribes.
    EXPECT_EQ(UserData::OnChangeMuteSetting.size(), 1u);  // the empty handler
    UserData::IsMute(true);                               // nobody listens yet: nothing breaks
    // The handler adds "!" if IsMute() does not yet agree with the value it was passed. The plain
    // "first off" expected below thus proves that the value is set before the handlers run.
    auto first = UserData::OnChangeMuteSetting.subscribe([&](bool muted) {
        heard.push_back(std::string("first ") + (muted ? "on" : "off") +
                        (UserData::IsMute() == muted ? "" : "!"));
    });
    UserData::OnChangeMuteSetting.subscribe(
        [&](bool muted) { heard.push_back(std::string("second ") + (muted ? "on" : "off")); });
    UserData::IsMute(false);
    // Only the handler behind this token goes; the second one still hears the next change.
    UserData::OnChangeMuteSetting.unsubscribe(first);
    UserData::IsMute(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"first off", "second off", "second on"}));
    // Changing the setting announces it but does not store it; that is left to Save().
    EXPECT_FALSE(store().hasKey("IS_MUTE_KEY"));
}

TEST_F(UserDataTest, HighScoreIsTheEntryOne) {
    // These keys are filled with 500 to show that HighScore() is not a maximum over the table. It
    // looks only at the entry "1" and gives 0 while that is missing.
    for (const char* key : {"0", "30", "60"}) UserData::HighScoreDict().set(key, 500);
    EXPECT_EQ(UserData::HighScore(), 0);
    UserData::HighScore(42);
    EXPECT_EQ(UserData::HighScoreDict().get("1"), 42);
    EXPECT_EQ(UserData::HighScore(), 42);
}

// Gives valid Base64 around an incomplete stream, so the failure comes from the stream reader and
// not from the Base64 decoder.
std::string cutShortTable() {
    StringIntDictionary table;
    table.set("0", 120);
    std::vector<std::uint8_t> bytes = writeDictionaryStream(table);
    // This shortens the data only while the stream is longer than 150 bytes; a shorter one would
    // be padded with zeros instead.
    bytes.resize(150);  // inside the pairs, before the end record
    return encodeBase64(bytes);
}

std::string anotherType() {
    // Takes the encoded text from the third column of the first row marked "reject" and "intlist"
    // in the shared vectors.
    for (const auto& row : test::vectorRows("tables.txt"))
        if (row.size() == 3 && row[0] == "reject" && row[1] == "intlist") return row[2];
    // ADD_FAILURE records the failure and carries on, as a fatal assertion cannot be used in a
    // function that returns a value.
    ADD_FAILURE() << "no intlist vector";
    return "";
}

TEST_F(UserDataTest, AnUnreadableTableIsLoggedKeptAndReplacedForTheRun) {
    // The function writes the damaged value into whichever store it is given. It is used once for
    // the live store and once for a reference copy to compare the backup with.
    struct Case {
        const char* what;
        std::function<void(eng::PrefStore&)> store;
    };
    // The inner lambda holds its own copy of the text, so it stays valid after this helper
    // returns.
    auto text = [](std::string t) { return [t](eng::PrefStore& s) { s.setString("HIGH_SCORE_KEY", t); }; };
    const Case cases[] = {
        {"not Base64", text("this is not Base64!")},
        {"cut short", text(cutShortTable())},
        {"a stream of another type", text(anotherType())},
        {"Base64 of no stream at all", text("AAAAAAAA")},
        {"an empty text", text("")},
        {"an int slot", [](eng::PrefStore& s) { s.setInt("HIGH_SCORE_KEY", 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the backup left by the previous case, which would otherwise occupy the name
        // expected below.
        store().deleteAll();
        c.store(store());
        ASSERT_TRUE(store().flush());
        newRun();

        LogCapture log;
        // This first read is what meets the damaged value, so the capture has to be in place
        // before it.
        EXPECT_TRUE(UserData::HighScoreDict().empty());
        // The closing quote is part of the search, so a message naming only the backup key would
        // not satisfy it.
        EXPECT_TRUE(log.contains(LogLevel::Error, "\"HIGH_SCORE_KEY\""));
        EXPECT_TRUE(log.contains(LogLevel::Error, "HIGH_SCORE_KEY.unreadable"));
        UserData::HighScoreDict().set("0", 10);
        UserData::Save();

        eng::PrefStore disk = onDisk();
        // Serves as a reference in memory and is never flushed here.
        eng::PrefStore original(std::filesystem::path{});
        c.store(original);
        // Kind, text and integer are all compared, because one case stores an integer and the
        // backup must keep its type as well.
        EXPECT_EQ(disk.kindOf("HIGH_SCORE_KEY.unreadable"), original.kindOf("HIGH_SCORE_KEY"));
        EXPECT_EQ(disk.getString("HIGH_SCORE_KEY.unreadable"), original.getString("HIGH_SCORE_KEY"));
        EXPECT_EQ(disk.getInt("HIGH_SCORE_KEY.unreadable"), original.getInt("HIGH_SCORE_KEY"));
        std::string error;
        // The table started for this run takes over the original key, so the next run reads it
        // normally.
        auto saved = decodeDictionaryText(disk.getString("HIGH_SCORE_KEY"), error);
        ASSERT_TRUE(saved) << error;
        EXPECT_EQ(saved->get("0"), 10);
    }
}

// The virtual memory this process has mapped, in bytes; 0 when unknown.
std::size_t mappedBytes() {
    // The line gives its size in kB after the seven characters of "VmSize:". stoul skips the
    // blanks and stops at the unit, so "VmSize: 2048 kB" gives 2,097,152. Where the file cannot be
    // opened, the loop does not run and the result is 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// A stream whose root is an array of `count` one-byte elements: cheap to store, dear to read.
std::string byteArrayTable(std::size_t count) {
    std::vector<std::uint8_t> bytes = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0,
                                       0, 0, 0, 0, 0, 0,    15,   1,    0,    0, 0};
    // The count goes in as four bytes, lowest first: 20,000,000 is 0x01312D00 and becomes 00 2D 31
    // 01. It has to match the number of elements appended below.
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
    bytes.push_back(2);  // Byte
    bytes.resize(bytes.size() + count, 0);
    bytes.push_back(11);
    return encodeBase64(bytes);
}

// Under a memory limit a stored table the reader cannot afford must not end the run: it is refused
// before its memory is asked for, or the failed allocation is caught; either way it is logged, kept
// and the run starts with an empty table.
TEST_F(UserDataTest, ATableTooLargeForMemoryIsKeptAsideAndReplacedForTheRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator does not follow a memory limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // The check sits in a nested #if because a preprocessor without __has_feature could not parse
    // the call as part of the outer condition.
    GTEST_SKIP() << "the address sanitizer's allocator does not follow a memory limit";
#endif
#endif
    struct Case {
        const char* what;
        std::string text;
    };
    // The two sizes aim at different limits: the first text is too long as it stands, while the
    // second is shorter and becomes too expensive only once its elements are read.
    const Case cases[] = {
        {"a text longer than any stored table", byteArrayTable(20'000'000)},
        {"a stream whose graph passes the limit", byteArrayTable(std::size_t{2} << 20)},
    };
    // Room for 64 MiB beyond what is already mapped. Spread over the 2,097,152 elements of the
    // second case, that is 32 bytes each.
    constexpr std::size_t kHeadroom = std::size_t{64} << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().deleteAll();
        store().setString("HIGH_SCORE_KEY", c.text);
        ASSERT_TRUE(store().flush());
        newRun();
        // The block runs in a child process, so neither the lowered limit nor the exit touches the
        // test runner. The child exits with 2 if the limit cannot be set, 1 if a check fails and 0
        // if all three hold. It prints the three results to stderr, so a failure shows which one
        // was wrong. Leaving through _Exit skips destructors and exit handlers.
        EXPECT_EXIT(
            {
                rlimit limit{};
                getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur = mappedBytes() + kHeadroom;
                if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
                LogCapture log;
                bool empty = UserData::HighScoreDict().empty();
                bool logged = log.contains(LogLevel::Error, "HIGH_SCORE_KEY.unreadable");
                bool kept = store().getString("HIGH_SCORE_KEY.unreadable") == c.text;
                std::fprintf(stderr, "empty %d logged %d kept %d\n", empty, logged, kept);
                std::_Exit(empty && logged && kept ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "empty 1 logged 1 kept 1");
    }
}

TEST_F(UserDataTest, ALaterUnreadableTableNeverOverwritesAnEarlierBackup) {
    // Plays one run that starts with the given text in the file. Without a save the run ends with
    // the damaged text still under its key.
    auto runWith = [this](const std::string& stored, bool save) {
        store().setString("HIGH_SCORE_KEY", stored);
        ASSERT_TRUE(store().flush());
        newRun();
        LogCapture quiet;
        EXPECT_TRUE(UserData::HighScoreDict().empty());
        if (save) UserData::Save();
    };
    runWith("first bad text", true);
    runWith("second bad text", false);  // quits before any save ...
    runWith("second bad text", true);   // ... so the same text is met again: one copy is kept
    runWith("first bad text", true);    // a backup holds it already

    // The first run fills the plain backup name. The second and third meet the same new text and
    // share the name ending in .2. The fourth finds its text already backed up, so no third copy
    // appears.
    eng::PrefStore disk = onDisk();
    EXPECT_EQ(disk.getString("HIGH_SCORE_KEY.unreadable"), "first bad text");
    EXPECT_EQ(disk.getString("HIGH_SCORE_KEY.unreadable.2"), "second bad text");
    EXPECT_FALSE(disk.hasKey("HIGH_SCORE_KEY.unreadable.3"));
}

TEST_F(UserDataTest, AnUnreadableDateGivesTheDefault) {
    // Besides a plain word, the list has a number of 20 digits, which does not fit into 64 bits,
    // and a sign without digits.
    for (const char* text : {"yesterday", "", "99999999999999999999", "-"}) {
        SCOPED_TRACE(text);
        store().setString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", text);
        // Forgets the cached date but leaves the store alone. Without it, the second text would
        // never be parsed, and newRun() would lose the text because it was not flushed.
        UserData::ResetState();
        LogCapture log;
        EXPECT_EQ(UserData::TimeOfPushedHouseAdButton(), UserData::defaultTimeOfPushedHouseAdButton());
        EXPECT_TRUE(log.contains(LogLevel::Error, "\"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY\""));
    }
}

}  // namespace
}  // namespace st
