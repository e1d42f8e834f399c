#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/support/prefs_dump.h"
#include "tests/game/support/run_game.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace st::test {
namespace {

using eng::test::readFile;
using eng::test::runGame;

using eng::test::dumpPrefs;

// The text of the first Label on the object at `path` in a snapshot.
std::string labelText(const nlohmann::json& snapshot, const std::string& path) {
    for (const auto& scene : snapshot["scenes"])
        for (const auto& o : scene["objects"])
            if (o.value("path", "") == path)
                for (const auto& c : o["components"])
                    if (c.value("type", "") == "Label") return c.value("text", "");
    return "<no label at " + path + ">";
}

// From launch to launch: a player past the tutorial starts at the title, goes through mode select
// into an endless play (played by the automatic player), reaches the result and retries; home from
// the result; the next launch shows the best score and the coins that were saved.
TEST(FromLaunchToLaunch, APlayedRunIsWhatTheNextLaunchShows) {
    eng::test::TempDir dir;
    const std::string data = (dir / "data").string();
    auto prefs = dir.write("prefs.json", R"({"is_first_time_tutorial": {"slot": "string", "raw": ""}})");
    ASSERT_EQ(runGame({"--load-prefs", prefs.string(), "--data-dir", data}).exitCode, 0);

    auto played =
        runGame({"--headless", "--autoplay", "--seed", "5", "--frames", "9000", "--data-dir", data});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    EXPECT_NE(played.output.find("OnLoadedScene + 5"), std::string::npos) << "mode select was passed";
    EXPECT_NE(played.output.find("OnLoadedScene + 2"), std::string::npos) << "a result was shown";

    nlohmann::json saved = dumpPrefs(data);
    ASSERT_FALSE(saved.is_discarded());
    const int plays = saved["PLAY_COUNT_KEY"].value("raw", 0);
    EXPECT_GE(plays, 2) << "the result's retry played again";
    int best = 0;
    for (const auto& entry : saved["HIGH_SCORE_KEY"]["decoded"])
        if (entry[0] == "0") best = entry[1];
    EXPECT_GT(best, 0);
    const int coins = saved.contains("COIN_COUNT_KEY") ? saved["COIN_COUNT_KEY"].value("raw", 0) : 0;

    // Home from a result screen, then the title of the next launch.
    auto script = dir.write("home.txt", "wait 40\ntap-object Canvas/Home\nwait 40\nsnapshot " +
                                            (dir / "title.json").string() + "\nquit\n");
    auto home = runGame({"--headless", "--scene", "Result", "--script", script.string(), "--data-dir", data});
    ASSERT_EQ(home.exitCode, 0) << home.output;
    nlohmann::json title = nlohmann::json::parse(readFile(dir / "title.json"), nullptr, false);
    ASSERT_FALSE(title.is_discarded());
    EXPECT_EQ(title["scenes"][0].value("name", ""), "Title");
    EXPECT_EQ(labelText(title, "Canvas/Record/Label"), "Best " + std::to_string(best));
    EXPECT_EQ(labelText(title, "Canvas/Coin/Label"), std::to_string(coins));
}

}  // namespace
}  // namespace st::test
