#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/prefs/pref_store.h"
#include "game/data/user/user_data.h"
#include "tests/support/process.h"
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
