#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/script.h"
#include "engine/prefs/pref_store.h"
#include "game/data/user/user_data.h"
#include "tests/game/support/run_game.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace st {
namespace {

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The executable wires the root manager in before the title: its saves and the mute button show it.
TEST(GameRunnerTest, TheExecutableStartsTheManagersAndSavesOnEachChangeAndOnQuit) {
    eng::test::TempDir dir;
    auto script = dir.write("s.txt",
                            "wait 2\ntap-object Canvas/SoundOn\nwait 1\ntap-object Canvas/Gacha\nwait 2\n"
                            "tap-object Canvas/Home\nwait 2\nbackground\nforeground\nquit\n");
    auto r = eng::test::runGame(
        {"--headless", "--script", script.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Two scene changes, the trip to the background, and the quit.
    EXPECT_EQ(occurrences(r.output, "UserData: the player data was saved"), 4) << r.output;
    EXPECT_EQ(r.output.find("is nothing"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("is duplicated"), std::string::npos) << r.output;
    eng::PrefStore disk(dir / "data" / "prefs.dat");
    ASSERT_TRUE(disk.load());
    EXPECT_EQ(disk.getString(UserData::IS_MUTE_KEY, ""), UserData::IS_MUTE_KEY);
}

// Components the game makes in code are named in a snapshot by their class, as content types are.
TEST(GameRunnerTest, SnapshotsNameCodeMadeComponentsByTheirClass) {
    eng::test::TempDir dir;
    auto script = dir.write("s.txt", "wait 2\nsnapshot " + (dir / "s.json").string() + "\n");
    auto r = eng::test::runGame(
        {"--headless", "--script", script.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir / "s.json");
    auto snapshot = nlohmann::json::parse(in);
    std::set<std::string> types;
    auto collect = [&](const nlohmann::json& scene) {
        for (const auto& object : scene["objects"])
            for (const auto& component : object["components"]) types.insert(component["type"]);
    };
    for (const auto& scene : snapshot["scenes"]) collect(scene);
    collect(snapshot["persistent"]);
    for (const char* name : {"MainManager", "SceneNavigator", "BGMManager", "SEManager", "AdManager"})
        EXPECT_TRUE(types.count(name)) << name;
    for (const auto& type : types) EXPECT_EQ(type.find("::"), std::string::npos) << type;
    for (const auto& type : types) EXPECT_FALSE(type.size() > 2 && type.substr(0, 3) == "N2s") << type;
}

}  // namespace
}  // namespace st

// The engine's runner and recorder, run with the game's own scenes.
namespace eng {
namespace {

using test::readFile;
using test::runGame;

TEST(RunnerTest, ADemoSceneChosenAtStartLeadsBackToTheTitle) {
    test::TempDir dir;
    auto out = [&](const char* name) { return (dir / name).string(); };
    auto script =
        dir.write("s.txt", "wait 2\nsnapshot " + out("seq.json") +
                               "\ntap-object Canvas/Back\nwait 2\nsnapshot " + out("title.json") + "\n");
    auto r = runGame(
        {"--headless", "--scene", "Sequences", "--script", script.string(), "--data-dir", out("data")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto activeScene = [&](const char* file) {
        auto snapshot = nlohmann::json::parse(readFile(dir / file));
        for (const auto& s : snapshot["scenes"])
            if (s["active"].get<bool>()) return s["name"].get<std::string>();
        return std::string();
    };
    EXPECT_EQ(activeScene("seq.json"), "Sequences");
    EXPECT_EQ(activeScene("title.json"), "Title");

    // The same, waiting for the title to show instead of counting frames; the screenshot right
    // after it is of the title.
    auto waiting = dir.write("w.txt", "tap-object Canvas/Back\nwait-for Canvas/Start\nsnapshot " +
                                          out("waited.json") + "\nscreenshot " + out("waited.png") + "\n");
    r = runGame(
        {"--headless", "--scene", "Sequences", "--script", waiting.string(), "--data-dir", out("data")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(activeScene("waited.json"), "Title");
    EXPECT_GT(std::filesystem::file_size(dir / "waited.png"), 1000u);
}

TEST(RecordRun, AReplayOfTheRecordingEndsInTheSameState) {
    test::TempDir dir;
    auto out = [&](const char* name) { return (dir / name).string(); };
    // A tap on a button (the title's way to the collection), a key, a pause, on a screen that is not the
    // reference one, so the taps go through the mapping both ways.
    auto script = dir.write("s.txt",
                            "wait 2\ntap-object Canvas/Collection\nwait 5\nkey m\nbackground\nwait 3\n"
                            "foreground\nwait 40\nsnapshot " +
                                out("first.json") + "\nquit\n");
    auto first = runGame({"--headless", "--screen", "450x800", "--seed", "5", "--script", script.string(),
                          "--record", out("rec.txt"), "--data-dir", out("data1")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string recorded = readFile(dir / "rec.txt");
    EXPECT_EQ(test::scriptBodyOf(recorded),
              "wait 2\ntap 250 990.6222\nwait 5\nkey m\nbackground\nwait 3\nforeground\nwait 40\nquit\n")
        << recorded;
    ASSERT_TRUE(parseScript(recorded).ok());

    // The replay ends with a snapshot of its own before its quit.
    std::string replay =
        recorded.substr(0, recorded.rfind("quit")) + "snapshot " + out("second.json") + "\nquit\n";
    auto replayScript = dir.write("replay.txt", replay);
    auto second = runGame({"--headless", "--screen", "450x800", "--seed", "5", "--script",
                           replayScript.string(), "--data-dir", out("data2")});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    std::string a = readFile(dir / "first.json"), b = readFile(dir / "second.json");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"Collection\""), std::string::npos) << "the tap reached the button";
}

}  // namespace
}  // namespace eng
