#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/app/autoplay.h"
#include "game/frame/scene_navigator.h"
#include "game/services/desktop_overlay.h"
#include "game/services/desktop_plugin.h"
#include "game/services/native_module.h"
#include "game/tower/hexa.h"
#include "tests/game/app/game_run.h"
#include "tests/game/support/run_game.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

// The screens the automatic player meets besides the play and the result: each gets an answer, and
// a screen it does not know is left after a while, so a long run never stands still.
namespace st {
namespace {

using eng::test::readFile;
using eng::test::runGame;

class AutoplayStates : public test::GameRun {
protected:
    /// Runs the player and the game together for at most `n` frames, until it has made `presses`
    /// presses (and released the last); what they were at.
    std::vector<std::string> play(AutoPlayer& player, int n, std::size_t presses = 1000) {
        std::vector<std::string> targets;
        for (int i = 0; i < n && targets.size() < presses; i++) step(player, targets);
        if (!targets.empty()) step(player, targets);
        return targets;
    }
    void step(AutoPlayer& player, std::vector<std::string>& targets) {
        long before = player.taps();
        player.beforeFrame(engine());
        engine().frame(1.0f / 60.0f);
        if (player.taps() > before) targets.push_back(player.lastTarget());
    }
};

// Every dialog of the desktop plug-in is closed by the button that dismisses it; one that only leads
// out of the game ("Rate", "Open") is never pressed, and with nothing else the player waits.
TEST_F(AutoplayStates, ADesktopDialogIsClosedByItsDismissingButton) {
    start("Title");
    struct Case {
        std::vector<std::string> buttons;
        const char* pressed;  // "" when nothing may be
    };
    const Case cases[] = {
        {{"Close"}, "Close"},
        {{"Rate", "Not now"}, "Not now"},
        {{"Open", "Close"}, "Close"},
        {{"Rate", "Later"}, "Later"},
        {{"Okay"}, "Okay"},
        {{"Rate"}, ""},
        {{"Open"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons.front() + (c.buttons.size() > 1 ? " / " + c.buttons.back() : ""));
        DesktopOverlay overlay;
        std::vector<std::string> clicked;
        std::vector<DesktopOverlay::Button> buttons;
        for (const std::string& name : c.buttons)
            buttons.push_back({name, [&clicked, &overlay, name] {
                                   clicked.push_back(name);
                                   overlay.close();
                               }});
        ASSERT_TRUE(overlay.show("A dialog", "Its text", buttons));
        AutoPlayer player({5, false});
        std::vector<std::string> presses = play(player, 3 * AutoPlayer::kButtonSettleFrames, 1);
        if (*c.pressed) {
            EXPECT_EQ(clicked, std::vector<std::string>{c.pressed});
            EXPECT_EQ(presses, std::vector<std::string>{std::string("button DesktopPluginOverlay/Dialog/") +
                                                        c.pressed});
        } else {
            EXPECT_TRUE(clicked.empty());
            EXPECT_TRUE(presses.empty()) << "nothing under the dialog either: " << presses.front();
        }
        overlay.close();
        frames(1);
    }
}

// The game with the desktop plug-in itself behind the bridge (videos watched), a data folder and
// a browser that only records.
class AutoplayDesktop : public AutoplayStates {
protected:
    std::unique_ptr<NativeBridge> makeBridge() override {
        engine().platform().dataDir = data.path().string();
        engine().platform().openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        return std::make_unique<DesktopPlugin>(DesktopPlugin::AdMode::Watch);
    }
    NativeBridge& bridge() { return engine().module<NativeModule>()->bridge(); }
    eng::test::TempDir data;
    std::vector<std::string> opened;
};

// Whatever the plug-in shows in the middle of a run (the review prompt, an advertisement, a rewarded
// video, the leaderboards, more games, a share's notice), the player answers it without leaving the
// game and plays on: the presses after it are the game's own, and no way out was needed.
TEST_F(AutoplayDesktop, EveryDialogOfThePlugInIsAnsweredAndTheRunPlaysOn) {
    struct Case {
        const char* name;
        std::function<void(NativeBridge&)> bringUp;
        bool dialog;  // a dialog, not only a notice
    };
    const Case cases[] = {
        {"review prompt",
         [](NativeBridge& b) {
             for (int i = 0; i < DesktopPlugin::kReviewMinimumPlays; i++) b.call("reportScore", {1, 10});
             b.call("showReviewPopup", {});
         },
         true},
        {"interstitial", [](NativeBridge& b) { b.call("showOptionalAdRank", {}); }, true},
        {"rewarded video", [](NativeBridge& b) { b.call("_ShowMovieAd", {}); }, true},
        {"leaderboards", [](NativeBridge& b) { b.call("showLeaderBoard", {0}); }, true},
        {"more games", [](NativeBridge& b) { b.call("showWallAd", {}); }, true},
        {"share notice", [](NativeBridge& b) { b.call("launchTwitterWithMessage", {"a tower"}); }, false},
    };
    start("Title");
    if (!bridge().hasPlugin()) bridge().createPlugin("com.stacktumble.game.CommonPlugin");
    AutoPlayer player({8, false});
    play(player, 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.bringUp(bridge());
        frames(1);
        opened.clear();  // a share opens its page itself
        if (c.dialog) {
            ASSERT_TRUE(engine().find("DesktopPluginOverlay/Dialog")) << "the dialog is up";
        } else {
            ASSERT_TRUE(engine().find(std::string(DesktopOverlay::kNoticeObjectName) + "/Text"));
        }
        std::vector<std::string> presses;
        int gone = -1;
        for (int i = 0; i < 900 && (gone < 0 || i < gone + 600); i++) {
            step(player, presses);
            eng::SceneObject* dialog = engine().find("DesktopPluginOverlay/Dialog");
            if (gone < 0 && !(dialog && dialog->activeInHierarchy() && !dialog->isDestroyPending())) gone = i;
        }
        ASSERT_GE(gone, 0) << "the dialog is still up";
        const long ownPresses = std::count_if(presses.begin(), presses.end(), [](const std::string& p) {
            return p.find("DesktopPluginOverlay") == std::string::npos;
        });
        EXPECT_GT(ownPresses, 0) << "the game went on being played";
        EXPECT_EQ(player.waysOut(), 0);
        EXPECT_TRUE(opened.empty()) << "nothing opened in the browser: " << opened.front();
    }
}

// A play that cannot go on (here the character drifts down beside the tower, never coming to rest
// and never judged fallen) is left through the pause panel's home, not resumed, once nothing was
// pressed for kIdleFrames; the title's start then plays on.
TEST_F(AutoplayStates, AStuckPlayIsLeftThroughThePausePanel) {
    eng::PrefStore::of(engine()).setString("is_first_time_tutorial", "");
    start("Game");
    AutoPlayer player({2, false});
    play(player, 60);  // the help's start
    auto* hexa = engine().findFirst<Hexa>();
    ASSERT_NE(hexa, nullptr);
    auto* body = hexa->object().getComponent<eng::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    body->setGravityScale(0);
    body->setLinearDamping(0);
    eng::Vec3 p = hexa->object().position();
    hexa->object().setPosition({200, p.y, p.z});
    std::vector<std::string> presses;
    for (int i = 0; i < AutoPlayer::kIdleFrames + 300; i++) {
        body->setVelocity({0, -1});
        long before = player.taps();
        eng::LogCapture log;
        player.beforeFrame(engine());
        engine().frame(1.0f / 60.0f);
        if (player.taps() > before) presses.push_back(player.lastTarget());
        if (SceneNavigator::Instance()->CurrentSceneName() == "Title") break;
    }
    EXPECT_EQ(presses, (std::vector<std::string>{"button Canvas/Pause", "button Canvas/PausePanel/Home"}));
    EXPECT_EQ(player.waysOut(), 2);
    ASSERT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "Title");
    EXPECT_EQ(play(player, 120, 1), std::vector<std::string>{"button Canvas/Start"})
        << "its own choices act again";
    EXPECT_EQ(player.waysOut(), 2);
}

// The whole game: the screen a script (a person, the system) brings up in front of the player, and
// where the run is a moment later.
TEST(AutoplayRun, WhatAScriptOrTheSystemBringsUpIsAnsweredAndTheRunGoesOn) {
    eng::test::TempDir dir;
    auto prefs = dir.write("prefs.json", R"({"is_first_time_tutorial": {"slot": "string", "raw": ""},
        "COIN_COUNT_KEY": {"slot": "int", "raw": 300}})");
    struct Case {
        const char* name;
        const char* scene;
        std::string script;  // ends with a snapshot
        const char* gone;    // the object no longer shown by then
        const char* log;     // a line the run logs, or ""
        bool leaves;         // the run goes on to another scene
    };
    const Case cases[] = {
        {"a play paused as the app went to the background", "Game",
         "wait 150\nbackground\nforeground\nwait 200\n", "Canvas/PausePanel", "", false},
        {"a skin's price offer in the collection", "Collection",
         "wait 45\ntap-object Canvas/Contents/Skins/Cells/Skin2\nwait 200\n", "Canvas/Popup", "", true},
        {"a screen it knows nothing of", "Basics", "wait 1000\n", "Canvas/Back",
         "autoplay: nothing to do for 930 frames; pressing Canvas/Back to get out", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = (dir / c.name).string(),
                          shot = (dir / (std::string(c.name) + ".json")).string();
        ASSERT_EQ(runGame({"--load-prefs", prefs.string(), "--data-dir", data}).exitCode, 0);
        auto script = dir.write("s.txt", c.script + "snapshot " + shot + "\nquit\n");
        auto r = runGame({"--headless", "--autoplay", "--seed", "3", "--scene", c.scene, "--script",
                          script.string(), "--data-dir", data});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        if (*c.log) {
            EXPECT_NE(r.output.find(c.log), std::string::npos) << r.output.substr(0, 2000);
        } else {
            EXPECT_EQ(r.output.find("autoplay:"), std::string::npos) << "no way out was needed";
        }
        auto snapshot = nlohmann::json::parse(readFile(shot));
        EXPECT_EQ(snapshot["timeScale"], 1.0);
        std::string active;
        for (const auto& scene : snapshot["scenes"]) {
            if (scene["active"].get<bool>()) active = scene["name"];
            for (const auto& o : scene["objects"])
                if (o["path"] == c.gone) {
                    EXPECT_FALSE(o["activeInHierarchy"].get<bool>()) << c.gone;
                }
        }
        EXPECT_EQ(active != c.scene, c.leaves) << active;
    }
}

// Recorded presses: the frame of each, and the longest stretch without one (the end counts).
struct Stretch {
    long frames = 0, from = 0;
};
Stretch longestWithoutAPress(const std::string& recording) {
    Stretch longest;
    long frame = 0, last = 0;
    std::istringstream lines(recording);
    auto close = [&] {
        if (frame - last > longest.frames) longest = {frame - last, last};
    };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "wait") {
            long n = 0;
            words >> n;
            frame += n;
        } else if (word == "tap" || word == "key") {
            close();
            last = frame;
            frame++;
        }
    }
    close();
    return longest;
}

// Seed 9 without ads once stood still in its 208th play, at frame 237,299, the character lying on
// blocks out beyond the column. The run now plays on, never needs a way out, and never goes more
// than 10 s without a press: the longest waits are a capsule draw (8 s) and a character falling
// off the side.
TEST(AutoplayRun, ALongRunNeverStandsStill) {
    eng::test::TempDir dir;
    const std::string data = (dir / "data").string(), rec = (dir / "rec.txt").string();
    auto r = runGame({"--headless", "--autoplay", "--seed", "9", "--ads", "none", "--frames", "250000",
                      "--record", rec, "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    EXPECT_EQ(r.output.find("autoplay:"), std::string::npos);
    Stretch longest = longestWithoutAPress(readFile(rec));
    EXPECT_LE(longest.frames, 600) << "no press from frame " << longest.from;
    auto dump = runGame({"--dump-prefs", "--data-dir", data});
    auto prefs = nlohmann::json::parse(dump.output.substr(dump.output.find('{')));
    EXPECT_GT(prefs["PLAY_COUNT_KEY"]["raw"].get<int>(), 208);
}

}  // namespace
}  // namespace st
