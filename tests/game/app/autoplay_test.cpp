#include "game/app/autoplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/physics/rigidbody2d.h"
#include "game/tower/game.h"
#include "game/tower/hexa.h"
#include "tests/game/support/run_game.h"
#include "tests/game/support/tower_fixtures.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tools/levels/tower_sim.h"

namespace st {
namespace {

using eng::test::runGame;
using levels::TowerSim;

const std::vector<std::filesystem::path> kRoots = {ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};

using eng::test::readFile;

// A tower for the player: the case's chunk on a ground plate, the character dropped on top, and
// the play's `Game` (not running: the checker's play loop breaks the blocks) pointing at the
// camera and the character, as the tower scene wires it.
class AutoplayTower : public ::testing::Test {
protected:
    void build(const std::string& chunk, float hexaX) {
        sim.reset();  // one engine at a time: the managers are singletons
        dir.write("Prefab/Pattern/Case.json", chunk);
        std::vector<std::filesystem::path> roots = {dir.path()};
        roots.insert(roots.end(), kRoots.begin(), kRoots.end());
        sim = std::make_unique<TowerSim>(roots);
        std::string error;
        ASSERT_TRUE(sim->addChunk("Prefab/Pattern/Case", error)) << error;
        sim->addGround();
        hexa = sim->addHexa(hexaX);
        ASSERT_TRUE(hexa);
        eng::SceneObject* root = sim->engine().find("Game");
        ASSERT_TRUE(root);
        game = root->addComponent<Game>();
        game->setEnabled(false);
        game->gameCamera = sim->play().camera.get();
        game->hexa = hexa;
    }

    struct Press {
        long frame;
        std::string target;
        float speed;  // of the character, m/s
    };
    // Runs the player for `frames` frames; every press it makes, with the character's speed then.
    std::vector<Press> play(AutoPlayer& player, int frames) {
        std::vector<Press> presses;
        for (int i = 0; i < frames; i++) {
            long before = player.taps();
            player.beforeFrame(sim->engine());
            if (player.taps() > before) {
                eng::Vec2 v = hexa->object().getComponent<eng::Rigidbody2D>()->velocity();
                presses.push_back({sim->frameCount(), player.lastTarget(), std::hypot(v.x, v.y)});
            }
            sim->frame();
        }
        return presses;
    }
    eng::Vec2 at() { return hexa->object().position().xy(); }

    eng::test::TempDir dir;
    std::unique_ptr<TowerSim> sim;
    Hexa* hexa = nullptr;
    Game* game = nullptr;
};

// A row of three over a bar: the middle one and then the bar are the way down.
using eng::test::kRowOverBar;

TEST_F(AutoplayTower, DigsDownUnderTheCharacterOnceItHasSettled) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        build(kRowOverBar, 0);
        AutoPlayer player({seed, false});
        std::vector<Press> presses = play(player, 240);
        ASSERT_GE(presses.size(), 2u);
        // The first block is one under it: the one it stands on, or now and then the bar below.
        EXPECT_TRUE(presses[0].target == "block Game/Case/B" || presses[0].target == "block Game/Case/D")
            << presses[0].target;
        for (std::size_t i = 0; i < presses.size(); i++) {
            SCOPED_TRACE(presses[i].target);
            EXPECT_TRUE(presses[i].speed < AutoPlayer::kRestSpeed ||
                        (i > 0 && presses[i].frame - presses[i - 1].frame >= 90))
                << "pressed while the character moved at " << presses[i].speed << " m/s";
            if (i > 0) {
                EXPECT_GE(presses[i].frame - presses[i - 1].frame, AutoPlayer::kTapGapFrames);
            }
        }
        EXPECT_FALSE(sim->engine().find("Game/Case/B")) << "its way down is open";
        EXPECT_FALSE(sim->engine().find("Game/Case/D"));
        EXPECT_LE(std::fabs(at().x), 160) << "and it came down inside the column";
        EXPECT_LT(at().y, -100);
    }
}

TEST_F(AutoplayTower, LeavesAnEdgeCellForLastAndTheSameSeedPlaysTheSame) {
    // The character rests on the right edge cell; its neighbour nearer the middle goes first.
    const char* edge = R"({"kind": "prefab", "object": {"name": "Case", "components": [{"type": "Pattern",
      "floors": 2, "tiles": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}]}], "children": [
      {"prefab": "Prefab/Tile/Tile_I3", "id": "a", "name": "A", "position": [-64, -35]},
      {"prefab": "Prefab/Tile/Tile_I2", "id": "b", "name": "B", "position": [96, -35]},
      {"prefab": "Prefab/Tile/Tile_I5", "id": "c", "name": "C", "position": [0, -105]}]}})";
    std::vector<std::string> first;
    for (int run = 0; run < 2; run++) {
        build(edge, 128);
        AutoPlayer player({11, false});
        std::vector<Press> presses = play(player, 200);
        ASSERT_FALSE(presses.empty());
        std::vector<std::string> targets;
        for (const Press& p : presses) targets.push_back(p.target);
        if (run == 0) {
            first = targets;
            EXPECT_NE(targets[0], "block Game/Case/B")
                << "not the edge cell under it while the middle one is there";
        } else {
            EXPECT_EQ(targets, first);
        }
    }
}

// A long block reaching out beyond the column, on a full-width one: the character dropped on its
// far end comes to rest there, off the column. Left alone it lies there for ever (the play never
// ends); the player breaks the block it lies on once it has lain still a moment.
TEST_F(AutoplayTower, ACharacterAtRestBeyondTheColumnIsTappedDown) {
    const char* ledge = R"({"kind": "prefab", "object": {"name": "Case", "components": [{"type": "Pattern",
      "floors": 2, "tiles": [{"ref": "t"}, {"ref": "b"}]}], "children": [
      {"prefab": "Prefab/Tile/Tile_I5", "id": "t", "name": "T", "position": [100, -35]},
      {"prefab": "Prefab/Tile/Tile_I5", "id": "b", "name": "B", "position": [0, -105]}]}})";
    build(ledge, 215);
    AutoPlayer player({3, false});
    std::vector<Press> presses = play(player, 400);
    ASSERT_FALSE(presses.empty()) << "the character lies at x " << at().x;
    EXPECT_EQ(presses[0].target, "block Game/Case/T");
    EXPECT_LT(presses[0].speed, AutoPlayer::kRestSpeed);
    EXPECT_GE(presses[0].frame, AutoPlayer::kOffColumnRestFrames) << "only once it has lain still";
}

// The interface buttons, in a small build of two scenes: the player presses "Canvas/Start" on the
// first and "Canvas/Retry" on the second, and a recording of it replays to the same state.
TEST(AutoplayRun, PressesTheScreensButtonsAndItsRecordingReplays) {
    eng::test::TempDir dir;
    dir.write("content/build.json", R"({"kind": "build", "scenes": ["Title", "Result"]})");
    auto scene = [](const std::string& button, const std::string& to) {
        return R"({"kind": "scene", "objects": [
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 568}]},
          {"name": "Canvas", "layer": 5, "components": [{"type": "Camera", "depth": 10, "clear": false,
            "cullingMask": 32}, {"type": "UiRoot"}], "children": [
            {"name": ")" +
               button + R"(", "layer": 5, "position": [100, -200, 0], "components": [
              {"type": "Sprite", "atlas": "Atlas/Atlas_005", "spriteName": "btn_play"},
              {"type": "Button", "normalSprite": "btn_play"},
              {"type": "SceneMoveButton", "sceneName": ")" +
               to + R"("}]}]}]})";
    };
    dir.write("content/Scenes/Title.json", scene("Start", "Result"));
    dir.write("content/Scenes/Result.json", scene("Retry", "Title"));
    auto out = [&](const char* name) { return (dir / name).string(); };
    std::vector<std::string> content = {"--content",          out("content"), "--content",
                                        ST_BUILD_CONTENT_DIR, "--content",    ST_SOURCE_CONTENT_DIR};
    auto args = [&](std::vector<std::string> more) {
        more.insert(more.end(), content.begin(), content.end());
        return more;
    };
    // 100 frames: a button is pressed after half a second in place, so Start, Retry and Start again.
    auto script = dir.write("s.txt", "wait 100\nsnapshot " + out("first.json") + "\nquit\n");
    auto first = runGame(args({"--headless", "--autoplay", "--seed", "3", "--script", script.string(),
                               "--record", out("rec.txt"), "--data-dir", out("d1")}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string recorded = readFile(dir / "rec.txt");
    int taps = 0;
    for (std::size_t at = recorded.find("\ntap "); at != std::string::npos;
         at = recorded.find("\ntap ", at + 1))
        taps++;
    EXPECT_EQ(taps, 3) << recorded;
    auto snapshot = nlohmann::json::parse(readFile(dir / "first.json"));
    std::string active;
    for (const auto& s : snapshot["scenes"])
        if (s["active"].get<bool>()) active = s["name"];
    EXPECT_EQ(active, "Result") << "Start, Retry, Start";

    std::string replay =
        recorded.substr(0, recorded.rfind("quit")) + "snapshot " + out("second.json") + "\nquit\n";
    auto replayScript = dir.write("replay.txt", replay);
    auto second = runGame(
        args({"--headless", "--seed", "3", "--script", replayScript.string(), "--data-dir", out("d2")}));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(readFile(dir / "first.json"), readFile(dir / "second.json"));
}

// Whether the tower scene holds the play: an object "Game" with the `Game` component.
const nlohmann::json* findKey(const nlohmann::json& j, const std::string& key) {
    if (!j.is_object()) return nullptr;
    if (auto it = j.find(key); it != j.end()) return &*it;
    for (const auto& [k, v] : j.items())
        if (const nlohmann::json* hit = findKey(v, key)) return hit;
    return nullptr;
}

// The automatic player on a real tower play, recorded and replayed: the same tower, score and coins.
TEST(AutoplayRun, ATowerPlayRecordedAndReplayedEndsTheSame) {
    eng::test::TempDir dir;
    auto out = [&](const char* name) { return (dir / name).string(); };
    // 1500 frames, then the snapshot (a script ends the run, so the snapshot sees the last frame).
    auto script = dir.write("s.txt", "wait 1500\nsnapshot " + out("first.json") + "\nquit\n");
    auto first = runGame({"--scene", "Game", "--headless", "--autoplay", "--seed", "7", "--script",
                          script.string(), "--record", out("rec.txt"), "--data-dir", out("d1")});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string recorded = readFile(dir / "rec.txt");
    EXPECT_NE(recorded.find("\ntap "), std::string::npos) << "the player tapped";

    std::string replay =
        recorded.substr(0, recorded.rfind("quit")) + "snapshot " + out("second.json") + "\nquit\n";
    auto replayScript = dir.write("replay.txt", replay);
    auto second = runGame({"--scene", "Game", "--headless", "--seed", "7", "--script", replayScript.string(),
                           "--data-dir", out("d2")});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(readFile(dir / "first.json"), readFile(dir / "second.json"));
    // It really played: the tower's score is above zero.
    auto played = nlohmann::json::parse(readFile(dir / "first.json"), nullptr, false);
    int score = -1;
    for (const auto& scene : played["scenes"])
        for (const auto& o : scene["objects"])
            for (const auto& c : o["components"])
                if (c.value("type", "") == "Game") score = c.value("_destinateScore", -1);
    EXPECT_GT(score, 0);

    auto saved = [&](const char* data) {
        auto r = runGame({"--dump-prefs", "--data-dir", out(data)});
        return nlohmann::json::parse(r.output.substr(r.output.find('{')), nullptr, false);
    };
    nlohmann::json a = saved("d1"), b = saved("d2");
    for (const char* key : {"COIN_COUNT_KEY", "HIGH_SCORE_KEY"}) {
        SCOPED_TRACE(key);
        const nlohmann::json *x = findKey(a, key), *y = findKey(b, key);
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (x) {
            EXPECT_EQ(*x, *y);
        }
    }
}

// What a long run does between plays, from its log: scene loads (build numbers: 0 title, 2 result,
// 3 collection, 4 capsule machine, 5 mode select), the scenes the result came back from, and draws.
std::vector<std::string> errandTrace(const std::string& log) {
    std::vector<std::string> trace;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark :
             {"INFO OnLoadedScene + ", "INFO BeforeSceneName ", "INFO playGachaMachine - "})
            if (line.rfind(mark, 0) == 0) trace.push_back(line.substr(5));
    }
    return trace;
}

// Every few results the player leaves for the capsule machine (a draw when the coins allow, the
// pop-up closed, back), the collection (a tab, back) or the title (through mode select to a play),
// and comes back to retry; the same seed runs the same errands.
TEST(AutoplayRun, EveryFewResultsItVisitsTheMachineTheCollectionAndTheTitle) {
    eng::test::TempDir dir;
    auto prefs = dir.write("prefs.json", R"({"is_first_time_tutorial": {"slot": "string", "raw": ""},
        "COIN_COUNT_KEY": {"slot": "int", "raw": 120}})");
    std::vector<std::string> first;
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string data = (dir / ("d" + std::to_string(run))).string();
        ASSERT_EQ(runGame({"--load-prefs", prefs.string(), "--data-dir", data}).exitCode, 0);
        auto played =
            runGame({"--headless", "--autoplay", "--seed", "4", "--frames", "20000", "--data-dir", data});
        ASSERT_EQ(played.exitCode, 0) << played.output;
        std::vector<std::string> trace = errandTrace(played.output);
        if (run == 1) {
            EXPECT_EQ(trace, first);
            break;
        }
        first = trace;
        auto at = [&](const std::string& what, std::size_t from) {
            return std::find(trace.begin() + static_cast<long>(std::min(from, trace.size())), trace.end(),
                             what) -
                   trace.begin();
        };
        const std::size_t end = trace.size();
        // The machine: a draw, then back on the result it came from.
        std::size_t machine = at("OnLoadedScene + 4", 0);
        ASSERT_LT(machine, end) << "the capsule machine was never visited";
        ASSERT_LT(machine + 3, end);
        EXPECT_EQ(trace[machine + 1].rfind("playGachaMachine - ", 0), 0u) << "a draw with 120 coins";
        EXPECT_EQ(trace[machine + 2], "OnLoadedScene + 2");
        EXPECT_EQ(trace[machine + 3], "BeforeSceneName Gacha");
        std::size_t collection = at("OnLoadedScene + 3", 0);
        ASSERT_LT(collection + 2, end) << "the collection was never visited";
        EXPECT_EQ(trace[collection + 1], "OnLoadedScene + 2");
        EXPECT_EQ(trace[collection + 2], "BeforeSceneName Collection");
        // Home: the title, mode select, and a play again.
        std::size_t title = at("OnLoadedScene + 0", 1);  // the launch shows the title first
        ASSERT_LT(title + 2, end) << "the title was never visited from a result";
        EXPECT_EQ(trace[title + 1], "OnLoadedScene + 5");
        EXPECT_EQ(trace[title + 2], "OnLoadedScene + 1");
        // Between errands the result retries: never two errands from one result.
        for (std::size_t i = 1; i < end; i++)
            if (trace[i - 1].rfind("BeforeSceneName ", 0) == 0 && trace[i - 1] != "BeforeSceneName Game" &&
                i + 1 < end) {
                EXPECT_EQ(trace[i], "OnLoadedScene + 1") << "after " << trace[i - 1] << " at " << i;
            }
    }
}

}  // namespace
}  // namespace st
