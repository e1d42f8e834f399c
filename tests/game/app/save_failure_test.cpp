/*
 * Runs the game headless against data folders whose store cannot be written, and checks what the
 * exit code, the log and the save notice say about it. Two tests use a small disk: storeProgress()
 * leaves a store on it, the disk is then filled or made read-only, play() runs the game there, and
 * expectSavesFailed() compares the outcome with the bytes the store held before. The store has to
 * be written before the disk is spoiled, because its text is the reference. The last test gets the
 * same failure on an ordinary disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "game/data/user/user_data.h"
#include "tests/game/support/run_game.h"
#include "tests/support/read_file.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace st {
namespace {

namespace fs = std::filesystem;
using eng::test::readFile;
using eng::test::runGame;
using eng::test::SmallDisk;
using eng::test::TempDir;

// Both texts are searched for in the run's output, so they must match what the game logs. Checks
// that kSaved is absent would not notice a changed wording; the freed run below, which must
// contain it, does.
constexpr const char* kSaved = "UserData: the player data was saved";
constexpr const char* kNotWritten = "UserData: the player data could not be written";
// The exit code of a headless run in which a save failed, as against 0 for a run whose saves
// worked.
constexpr int kSavesFailedExit = 3;

// The text of the save notice's words in a snapshot, or "" when no notice is shown.
std::string noticeIn(const fs::path& snapshotFile) {
    std::ifstream in(snapshotFile);
    // A snapshot that cannot be opened gives the same "" as one without a notice.
    if (!in) return "";
    nlohmann::json snapshot = nlohmann::json::parse(in);
    // The notice is searched for among the persistent objects, not in a scene's own, and the first
    // Label at that path gives the text.
    for (const auto& object : snapshot["persistent"]["objects"]) {
        if (object["path"] != "MainManager/SaveNotice/Frame/Text") continue;
        for (const auto& component : object["components"])
            if (component["type"] == "Label") return component["text"];
    }
    return "";
}

// A store an earlier run left: some plays and coins.
std::string storeProgress(const fs::path& file) {
    eng::PrefStore store(file);
    store.setInt(UserData::PLAY_COUNT_KEY, 5);
    store.setInt(UserData::COIN_COUNT_KEY, 300);
    // The flush comes before the read, so the returned text is what lies on the disk, not what the
    // store holds in memory.
    EXPECT_TRUE(store.flush());
    return readFile(file);
}

struct Played {
    eng::test::ProcessResult result;
    std::string notice;  // halfway through the run
};

// The review's run: the automatic player, 3000 frames, and a snapshot halfway.
Played play(const fs::path& dataDir, const TempDir& outside, const std::string& lang) {
    // The snapshot and the script stay outside the data folder, so they can still be written when
    // the small disk is full or read-only.
    const fs::path snapshot = outside / ("snapshot-" + lang + ".json");
    // Two runs in one language share this file name; without the removal, the second could be
    // judged by the first one's notice.
    fs::remove(snapshot);
    auto script = outside.write("half.txt", "wait 1500\nsnapshot " + snapshot.string() + "\n");
    Played p;
    p.result = runGame({"--headless", "--autoplay", "--frames", "3000", "--seed", "1", "--lang", lang,
                        "--script", script.string(), "--data-dir", dataDir.string()});
    p.notice = noticeIn(snapshot);
    return p;
}

// Checks the run that could not save: its exit, its summary, its log and the store left as it was.
void expectSavesFailed(const Played& p, const std::string& reason, const std::string& cause,
                       const std::string& storeBefore, const fs::path& store) {
    const std::string& out = p.result.output;
    EXPECT_EQ(p.result.exitCode, kSavesFailedExit) << out;
    EXPECT_EQ(out.find(kSaved), std::string::npos) << "no save worked, and none is said to have";
    EXPECT_NE(out.find(kNotWritten), std::string::npos) << out;
    const std::size_t summary = out.find("stacktumble: ");
    // Stops here when there is no summary, since substr() throws for a start of npos. It leaves
    // this helper alone; the calling test goes on.
    ASSERT_NE(summary, std::string::npos) << out;
    // Cut to one line, so the reason and the cause must stand in the summary itself and not
    // elsewhere in the log. If no newline follows, the count is still large enough for substr() to
    // take the rest.
    const std::string line = out.substr(summary, out.find('\n', summary) - summary);
    EXPECT_NE(line.find(" saves failed ("), std::string::npos) << line;
    EXPECT_NE(line.find(reason + ")"), std::string::npos) << line;
    EXPECT_NE(line.find(cause), std::string::npos) << line;
    EXPECT_NE(line.find("the data folder lacks this run's latest progress"), std::string::npos) << line;
    EXPECT_EQ(readFile(store), storeBefore) << "the old store stays byte for byte";
}

TEST(SaveFailureRun, AHeadlessRunOnAFullDiskTellsThePlayerSaysWhyAndFailsThenTheNextRunSaves) {
    TempDir outside;
    fs::create_directory(outside / "disk");
    std::string skipped;
    // An ASSERT inside the callback returns from the callback alone, so the outcome comes back
    // through passed. skipped is looked at first, because a disk that could not be mounted says
    // nothing about the game.
    bool passed = SmallDisk::run(
        outside / "disk", 1 << 20,
        [&](const SmallDisk& disk) {
            const std::string before = storeProgress(disk / "prefs.dat");
            ASSERT_TRUE(disk.fill());

            Played full = play(disk.folder(), outside, "en");
            expectSavesFailed(full, "disk full", "No space left on device", before, disk / "prefs.dat");
            EXPECT_EQ(full.notice, "Your progress can't be saved:\nthe disk is full.") << full.result.output;

            ASSERT_TRUE(disk.free());
            Played freed = play(disk.folder(), outside, "en");
            EXPECT_EQ(freed.result.exitCode, 0) << freed.result.output;
            EXPECT_NE(freed.result.output.find(kSaved), std::string::npos);
            EXPECT_EQ(freed.result.output.find("saves failed"), std::string::npos) << freed.result.output;
            EXPECT_EQ(freed.notice, "") << "a run whose saves work shows no notice";
            eng::PrefStore stored(disk / "prefs.dat");
            ASSERT_TRUE(stored.load());
            // The store began with 5 plays, so a count still at 5 would mean the second run never
            // replaced it.
            EXPECT_GT(stored.getInt(UserData::PLAY_COUNT_KEY), 5) << "the run's plays reached the disk";
        },
        skipped);
    if (!skipped.empty()) GTEST_SKIP() << "no small disk can be mounted here: " << skipped;
    EXPECT_TRUE(passed) << "the checks on the small disk failed (their messages are above)";
}

// Only the notice follows the language: the log and the summary are expected in English for "ja"
// too.
TEST(SaveFailureRun, AHeadlessRunOnAReadOnlyDiskSaysSoInThePlayersLanguage) {
    TempDir outside;
    fs::create_directory(outside / "disk");
    std::string skipped;
    bool passed = SmallDisk::run(
        outside / "disk", 1 << 20,
        [&](const SmallDisk& disk) {
            const std::string before = storeProgress(disk / "prefs.dat");
            // Comes after storeProgress(), whose flush needs a writable disk.
            ASSERT_TRUE(disk.setReadOnly(true));
            Played p = play(disk.folder(), outside, "ja");
            expectSavesFailed(p, "read-only", "Read-only file system", before, disk / "prefs.dat");
            EXPECT_EQ(p.notice, "プレイデータを保存できません。\nデータフォルダーが読み取り専用です。")
                << p.result.output;
        },
        skipped);
    if (!skipped.empty()) GTEST_SKIP() << "no small disk can be mounted here: " << skipped;
    EXPECT_TRUE(passed) << "the checks on the small disk failed (their messages are above)";
}

// A save that fails on any disk (a folder stands where the store should be) fails a headless run just the
// same, with the general reason; a run in which every save works keeps exit code 0.
TEST(SaveFailureRun, AnyFailedSaveFailsAHeadlessRunWithItsOwnExitCode) {
    TempDir dir;
    // Writing a file below prefs.dat makes prefs.dat a folder with something in it, so no store
    // file can take that path.
    dir.write("data/prefs.dat/blocker", "a folder where the store should be");
    auto script = dir.write("s.txt", "wait 2\ntap-object Canvas/Gacha\nwait 2\nquit\n");
    auto r = runGame({"--headless", "--script", script.string(), "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exitCode, kSavesFailedExit) << r.output;
    EXPECT_NE(r.output.find(" saves failed ("), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" other)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(kSaved), std::string::npos) << r.output;

    // The same script with a folder not created yet; the blocked store is thus what separates exit
    // code 3 from 0.
    auto fine = runGame({"--headless", "--script", script.string(), "--data-dir", (dir / "fine").string()});
    EXPECT_EQ(fine.exitCode, 0) << fine.output;
    EXPECT_EQ(fine.output.find("saves failed"), std::string::npos) << fine.output;
}

}  // namespace
}  // namespace st
