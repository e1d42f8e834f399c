/*
 * Runs the game through runGame with small text scripts and judges it by the files those scripts
 * leave behind. The first test stores preferences, plays a script that takes one snapshot on each
 * side of a key press, and holds both JSON files against a table row. The second takes three
 * screenshots around two presses of F11 and compares the pictures. The script constants build on
 * each other by appending, so a longer one starts where a shorter one ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/support/run_game.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace st::test {
namespace {

using eng::test::readFile;
using eng::test::runGame;

// What a snapshot says: the active scene, whether each object is shown, the time scale.
struct Seen {
    // Stays empty when no scene in the snapshot is active; with several active ones the last would
    // win.
    std::string scene;
    // Keyed by object path over all scenes and the persistent objects together, so of two objects
    // with the same path the one read later counts.
    std::map<std::string, bool> shown;
    // The constructor replaces this before anything else; -1 matches no row of the table.
    double timeScale = -1;

    explicit Seen(const nlohmann::json& snapshot) {
        timeScale = snapshot["timeScale"].get<double>();
        auto collect = [&](const nlohmann::json& scene) {
            for (const auto& o : scene["objects"])
                shown[o["path"].get<std::string>()] = o["activeInHierarchy"].get<bool>();
        };
        for (const auto& s : snapshot["scenes"]) {
            if (s["active"].get<bool>()) scene = s["name"];
            collect(s);
        }
        // The persistent part has the same list of objects as a scene, so the same lambda reads
        // it. Being read last, its entries win over a scene's entry with the same path.
        collect(snapshot["persistent"]);
    }
    // A path that is not in the snapshot counts as not shown. The hidden lists rely on this: an
    // object switched off and an object whose scene has gone give the same answer. For the same
    // reason a misspelt path in a hidden list would go unnoticed.
    bool showing(const std::string& path) const {
        auto it = shown.find(path);
        return it != shown.end() && it->second;
    }
};

// A player past the tutorial with coins to spend; mode select opening on a page of choice.
std::string prefsText(int page) {
    // The page goes in as a bare number because its slot is an int: page 4 makes the text end in
    // "raw": 4}}.
    return R"({"is_first_time_tutorial": {"slot": "string", "raw": ""},
        "COIN_COUNT_KEY": {"slot": "int", "raw": 300},
        "key_current_scene": {"slot": "int", "raw": )" +
           std::to_string(page) + "}}";
}

// Starts from the mode page and ends on the help that comes before a play. The wait-for covers the
// change of scene, whose length in frames the script need not know.
const std::string kToPlay =
    "wait 40\ntap-object Canvas/Mode/Buttons/Normal\nwait-for Canvas/Help/Start\nwait 30\n";
// Dismisses the help, since the play starts only then, and gives it 60 frames to get going.
const std::string kInPlay = kToPlay + "tap-object Canvas/Help/Start\nwait 60\n";
const std::string kPaused = kInPlay + "tap-object Canvas/Pause\nwait 20\n";
// Needs page 4, because it taps a mission tile without passing through the mode page. It ends on
// Canvas/PausePanelMission, not on the Canvas/PausePanel of an ordinary play.
const std::string kMissionPaused =
    "wait 10\ntap-object Canvas/Mission/Tiles/Row1/Stage1\nwait-for Canvas/Help/Start\nwait 30\n"
    "tap-object Canvas/Help/Start\nwait 60\ntap-object Canvas/Pause\nwait 20\n";
// Starts from the title, whose help button leads to the guide; it ends on the help shown before
// the guide begins.
const std::string kToGuide = "wait 40\ntap-object Canvas/Help\nwait-for Canvas/Help/Start\nwait 30\n";
const std::string kInGuide = kToGuide + "tap-object Canvas/Help/Start\nwait 60\n";
// 600 frames, ten seconds at 60 a second, bring the draw to its end and its pop-up onto the
// screen. The row that wants the capsule still on its way waits only 120.
const std::string kDrawn = "wait 40\ntap-object Canvas/Machine/Body\nwait 600\n";
// The preferences unlock no skin, so tapping Skin2 brings up its price offer instead of choosing
// it.
const std::string kOffer =
    "wait 40\ntap-object Canvas/Tabs/TabSkin\nwait 30\n"
    "tap-object Canvas/Contents/Skins/Cells/Skin2\nwait 40\n";

// Every screen and pop-up of the game against Escape, Backspace, the phone's back key and P, each
// key given by a script to the real game, headless: where the run is half a second after the key.
// (Closing the leaderboards lets the interstitial waiting behind them open: its table is what goes.)
TEST(ScreenKeysRun, EachKeyPressesWhatATapOnTheScreensBackOrPauseButtonWould) {
    // One run of the game: the setup has to reach a screen where `before` shows, then the key is
    // pressed, and the remaining fields describe the second snapshot.
    struct Case {
        const char* name;
        const char* scene;
        int page;           // mode select's page: 0 modes, 1 challenge, 4 missions
        std::string setup;  // ends on the screen under test
        const char* key;
        const char* before;               // shown before the key
        const char* after;                // the active scene after it
        std::vector<const char*> shown;   // shown after it
        std::vector<const char*> hidden;  // not shown (or gone) after it
        // 0 in the rows that end on a pause panel and 1 in the others, so a panel that opened
        // without stopping the clock would fail.
        double timeScale;
        bool autoplay = false;  // the automatic player plays up to the pop-up (and waits 30 frames there)
    };
    // clang-format off
    const Case cases[] = {
        {"the title: nothing to go back to", "Title", 0, "wait 40\n", "escape", "Canvas/Start", "Title",
         {"Canvas/Start"}, {"Canvas/HelpPanel"}, 1},
        {"the title: no play to pause", "Title", 0, "wait 40\n", "p", "Canvas/Start", "Title", {"Canvas/Start"},
         {"Canvas/HelpPanel"}, 1},
        {"the guide's help starts the guide", "Title", 0, kToGuide, "backspace", "Canvas/Help/Start", "Game",
         {"Canvas/Tutorial"}, {"Canvas/Help/Start"}, 1},
        {"back in the guide pauses it", "Title", 0, kInGuide, "escape", "Canvas/Tutorial", "Game",
         {"Canvas/PausePanel", "Canvas/Tutorial"}, {}, 0},
        {"the paused guide goes on", "Title", 0, kInGuide + "tap-object Canvas/Pause\nwait 20\n", "escape",
         "Canvas/PausePanel", "Game", {"Canvas/Tutorial"}, {"Canvas/PausePanel"}, 1},
        {"the leaderboards close", "Title", 0, "wait 40\ntap-object Canvas/Ranking\nwait 40\n", "escape",
         "DesktopPluginOverlay/Dialog/Table", "Title", {"Canvas/Start"}, {"DesktopPluginOverlay/Dialog/Table"}, 1},
        {"P leaves the leaderboards up", "Title", 0, "wait 40\ntap-object Canvas/Ranking\nwait 40\n", "p",
         "DesktopPluginOverlay/Dialog/Table", "Title", {"DesktopPluginOverlay/Dialog/Table"}, {}, 1},
        {"mode select's mode page goes home", "ModeSelect", 0, "wait 40\n", "escape", "Canvas/Mode", "Title",
         {"Canvas/Start"}, {}, 1},
        {"P on mode select", "ModeSelect", 0, "wait 40\n", "p", "Canvas/Mode", "ModeSelect", {"Canvas/Mode"}, {},
         1},
        {"the challenge page goes back to the modes", "ModeSelect", 1, "wait 40\n", "back", "Canvas/Challenge",
         "ModeSelect", {"Canvas/Mode"}, {"Canvas/Challenge"}, 1},
        {"the mission page goes back to the modes", "ModeSelect", 4, "wait 40\n", "backspace", "Canvas/Mission",
         "ModeSelect", {"Canvas/Mode"}, {"Canvas/Mission"}, 1},
        {"the help before a play starts it", "ModeSelect", 0, kToPlay, "escape", "Canvas/Help/Start", "Game",
         {"Canvas/Pause"}, {"Canvas/Help/Start", "Canvas/PausePanel"}, 1},
        {"back in a play pauses it", "ModeSelect", 0, kInPlay, "escape", "Canvas/Pause", "Game",
         {"Canvas/PausePanel"}, {"Canvas/PausePanelMission"}, 0},
        {"P in a play pauses it", "ModeSelect", 0, kInPlay, "p", "Canvas/Pause", "Game", {"Canvas/PausePanel"}, {},
         0},
        {"back on the pause panel resumes", "ModeSelect", 0, kPaused, "back", "Canvas/PausePanel", "Game",
         {"Canvas/Pause"}, {"Canvas/PausePanel"}, 1},
        {"P on the pause panel resumes", "ModeSelect", 0, kPaused, "p", "Canvas/PausePanel", "Game",
         {"Canvas/Pause"}, {"Canvas/PausePanel"}, 1},
        {"back on a mission's pause panel resumes", "ModeSelect", 4, kMissionPaused, "backspace",
         "Canvas/PausePanelMission", "Game", {"Canvas/Pause"}, {"Canvas/PausePanelMission"}, 1},
        {"the continue offer says no", "ModeSelect", 0, "wait-for Canvas/ContinuePopup\nwait 5\n", "escape",
         "Canvas/ContinuePopup", "Game", {}, {"Canvas/ContinuePopup", "DesktopPluginOverlay/Dialog"}, 1, true},
        {"a mission's first-clear pop-up says no", "ModeSelect", 4,
         "wait 10\ntap-object Canvas/Mission/Tiles/Row1/Stage1\nwait-for Canvas/FirstClearPopup\nwait 5\n",
         "backspace", "Canvas/FirstClearPopup", "Result", {}, {"DesktopPluginOverlay/Dialog"}, 1, true},
        {"the result goes home", "Result", 0, "wait-for Canvas/Home\nwait 30\n", "escape", "Canvas/Retry", "Title",
         {"Canvas/Start"}, {}, 1},
        {"P on the result", "Result", 0, "wait-for Canvas/Home\nwait 30\n", "p", "Canvas/Retry", "Result",
         {"Canvas/Retry"}, {}, 1},
        {"the capsule machine goes back", "Gacha", 0, "wait 40\n", "escape", "Canvas/Machine/Body", "Title",
         {"Canvas/Start"}, {}, 1},
        {"a capsule on its way holds the machine", "Gacha", 0,
         "wait 40\ntap-object Canvas/Machine/Body\nwait 120\n", "escape", "Canvas/Machine/Body", "Gacha",
         {"Canvas/Machine/Body"}, {}, 1},
        {"the drawn character's pop-up closes", "Gacha", 0, kDrawn, "escape", "Canvas/ResultPopUp/Panel/Close",
         "Gacha", {"Canvas/Back"}, {"Canvas/ResultPopUp/Panel/Close"}, 1},
        {"the collection goes back", "Collection", 0, "wait 40\n", "backspace", "Canvas/Tabs", "Title",
         {"Canvas/Start"}, {}, 1},
        {"a skin's price offer says no", "Collection", 0, kOffer, "escape", "Canvas/Popup", "Collection",
         {"Canvas/Tabs"}, {"Canvas/Popup"}, 1},
    };
    // clang-format on
    eng::test::TempDir dir;
    // Each row starts the game twice: once to store the preferences in the row's own data folder,
    // and once to play the script on that same folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's name becomes a folder and the stem of two file names, so names must be unique
        // and free of slashes.
        const std::string data = (dir / c.name).string();
        const std::string before = data + "-before.json", after = data + "-after.json";
        // prefs.json and s.txt are written anew for each row; that works because the rows run one
        // after another.
        auto prefs = dir.write("prefs.json", prefsText(c.page));
        // An assertion, so a failure here ends the whole test instead of playing the rows on the
        // wrong preferences.
        ASSERT_EQ(runGame({"--load-prefs", prefs.string(), "--data-dir", data}).exitCode, 0);
        // The setup has to end in a line break, or the word snapshot would join its last command.
        // For the first row the script reads: wait 40, snapshot, key escape, wait 30, snapshot,
        // quit.
        auto script = dir.write("s.txt", c.setup + "snapshot " + before + "\nkey " + c.key +
                                             "\nwait 30\nsnapshot " + after + "\nquit\n");
        // The seed is fixed so that chance does not vary a row from one run to the next, which
        // matters most where the automatic player has to reach a pop-up.
        std::vector<std::string> args = {"--headless",    "--seed",     "5",  "--scene", c.scene, "--script",
                                         script.string(), "--data-dir", data, "--ads",   "watch"};
        if (c.autoplay) args.push_back("--autoplay");
        auto r = runGame(args);
        // After a failed run the snapshots may be missing, so the row stops here with the start of
        // the output, and the other rows still get their turn.
        if (r.exitCode != 0) {
            ADD_FAILURE() << r.output.substr(0, 2000);
            continue;
        }
        Seen was(nlohmann::json::parse(readFile(before)));
        // Without this check a setup that never reached its screen could pass: a key that does
        // nothing on the title also leaves the title showing.
        if (!was.showing(c.before)) {
            ADD_FAILURE() << c.before << " is not shown before the key";
            continue;
        }
        Seen is(nlohmann::json::parse(readFile(after)));
        EXPECT_EQ(is.scene, c.after);
        for (const char* path : c.shown) EXPECT_TRUE(is.showing(path)) << path;
        for (const char* path : c.hidden) EXPECT_FALSE(is.showing(path)) << path;
        // An exact comparison of doubles is fine here, as 0 and 1 have exact representations.
        EXPECT_EQ(is.timeScale, c.timeScale);
    }
}

// F11 twice in a window, with or without a window manager (xvfb-run has none): full screen covers
// the display, and back in the window the game draws the very picture it drew before, not a
// zoomed corner of the display-sized one.
TEST(DisplayScreenKeys, FullScreenAndBackLeavesTheWindowsPictureAsItWas) {
    // An unset variable gives a null pointer and a blank one an empty string; both mean there is
    // no display to open a window on.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set; run the tests under xvfb-run";
    eng::test::TempDir dir;
    const auto shot = [&](int n) { return (dir / ("shot" + std::to_string(n) + ".png")).string(); };
    // Shot 0 is the window at the start, shot 1 full screen, shot 2 the window again. The 30
    // frames after each key give the window time to change its size before the picture is taken.
    auto script = dir.write("s.txt", "wait 30\nscreenshot " + shot(0) + "\nkey f11\nwait 30\nscreenshot " +
                                         shot(1) + "\nkey f11\nwait 30\nscreenshot " + shot(2) + "\nquit\n");
    // Unlike the runs above, this one is not headless, because full screen needs a real window.
    auto r =
        runGame({"--script", script.string(), "--screen", "360x640", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    eng::test::Picture before, full, after;
    ASSERT_TRUE(eng::test::readPng(shot(0), before));
    ASSERT_TRUE(eng::test::readPng(shot(1), full));
    ASSERT_TRUE(eng::test::readPng(shot(2), after));
    EXPECT_EQ(before.width, 360);
    EXPECT_EQ(before.height, 640);
    // Areas are compared, not sides, as the display may be lower than the window: 640x480 has
    // 307,200 pixels against the window's 230,400.
    EXPECT_GT(full.width * full.height, before.width * before.height) << "full screen covers the display";
    // The sizes are asserted first, since pixel buffers of different sizes would say nothing about
    // what was drawn.
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    EXPECT_TRUE(after.rgba == before.rgba) << "the title is still; its picture must be the same";
}

}  // namespace
}  // namespace st::test
