/*
 * Checks how a play is paused and resumed, by button, by the app going to the background and by
 * the end of the play. Pausing stops the clock, sets the manager's flag, pauses the music, shows
 * one of two panels and makes one plugin call; the resume button on that panel undoes these steps.
 * The tests build the objects by hand and read the calls with plugin().take(), which also empties
 * the record, so each expectation covers what happened since the last take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "game/data/util/component_extension.h"
#include "game/screens/pause_button_assistant.h"
#include "game/screens/resume_button_assistant.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

using Calls = std::vector<std::string>;
// The one call expected for a pause; the other is expected for a resume and for the end of a play.
const std::string kPauseAds = "updateAd(10000)";
const std::string kPlayAds = "updateAd(3)";

/// A play's pause button with both pause panels (each with its resume button) and three overlays,
/// all hidden, as the tower scene holds them.
class Pause : public UiRun {
protected:
    void build() {
        enter();
        manager = addGameManager();
        canvas = engine().createObject("Canvas");
        pause = child(canvas, "Pause")->addComponent<PauseButtonAssistant>();
        missionPanel = child(canvas, "MissionPause", false);
        normalPanel = child(canvas, "NormalPause", false);
        missionResume = child(missionPanel, "Resume")->addComponent<ResumeButtonAssistant>();
        // A resume button hides the panel named here, so each one has to point at the panel it
        // sits on.
        missionResume->_canvas = missionPanel;
        normalResume = child(normalPanel, "Resume")->addComponent<ResumeButtonAssistant>();
        normalResume->_canvas = normalPanel;
        pause->_canvas = missionPanel;
        pause->_canvasNormal = normalPanel;
        for (auto* popup : {&pause->_popup, &pause->_popup1, &pause->_popup2})
            *popup = child(canvas, "Popup", false);
        // The frame lets the components start, and the take that follows drops whatever calls the
        // setup made, so the tests begin with an empty record.
        frames(1);
        plugin().take();
    }
    // The clock, the flag and the music have to agree; a pause that misses one of them fails.
    bool paused() { return timeScale() == 0 && manager->isPausing && musicPaused(); }
    // Also asks for a named piece of music, because silence would pass as not paused.
    bool running() { return timeScale() == 1 && !manager->isPausing && !musicPaused() && music() != ""; }

    GameManager* manager = nullptr;
    eng::SceneObject* canvas = nullptr;
    PauseButtonAssistant* pause = nullptr;
    eng::SceneObject* missionPanel = nullptr;
    eng::SceneObject* normalPanel = nullptr;
    ResumeButtonAssistant* missionResume = nullptr;
    ResumeButtonAssistant* normalResume = nullptr;
};

TEST_F(Pause, PausingShowsOnlyThePanelOfTheKindOfPlayAndResumingUndoesEveryStep) {
    struct Case {
        int stage;
        bool mission;
    };
    // Stages above 0 are missions and get the mission panel. Both 0 and -1 count as a normal play.
    const Case cases[] = {{0, false}, {-1, false}, {1, true}, {21, true}};
    build();
    ASSERT_TRUE(running());
    for (const auto& c : cases) {
        UserData::setCurrentGameStage(c.stage);
        eng::UiModule::click(pause->object());
        EXPECT_TRUE(paused()) << c.stage;
        EXPECT_EQ(missionPanel->activeSelf(), c.mission) << c.stage;
        EXPECT_EQ(normalPanel->activeSelf(), !c.mission) << c.stage;
        EXPECT_EQ(plugin().take(), Calls{kPauseAds});
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);

        // Clicks the button on the panel that is showing, as the other panel is hidden and a
        // player could not reach it.
        eng::UiModule::click((c.mission ? missionResume : normalResume)->object());
        EXPECT_TRUE(running()) << c.stage;
        EXPECT_FALSE(missionPanel->activeSelf());
        EXPECT_FALSE(normalPanel->activeSelf());
        EXPECT_EQ(plugin().take(), Calls{kPlayAds});
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
    }
}

TEST_F(Pause, AStoppedClockHoldsDelayedCallsAndTweensUntilResumed) {
    build();
    int called = 0;
    // The call and the tween below both last 0.5 s of game time. After 6 frames 0.4 s are left, so
    // the 30 frames after resuming (0.5 s) are enough for both.
    ComponentExtension::DelayMethod(*manager, 0.5f, [&] { called++; }).Start();
    eng::SceneObject* grower = engine().createObject("Grower");
    eng::TweenManager::of(engine()).scale(*grower, 2.0f, 0.5f);
    frames(6);  // 0.1 s into both
    pause->ChangeState(true);
    const eng::Vec3 held = grower->localScale();
    // 120 frames would be 2 s on a running clock, long enough to finish both if either one ignored
    // the pause.
    frames(120);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(grower->localScale().x, held.x);
    normalResume->ChangeState(false);
    frames(30);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(grower->localScale().x, 2.0f);
}

TEST_F(Pause, GoingToTheBackgroundPausesUnlessAnOverlayShows) {
    struct Case {
        const char* showing;
        bool pauses;
    };
    // The mission panel holds back the pause just as the three pop-ups do, but an open normal
    // panel does not: the pause goes through and makes its call again.
    const Case cases[] = {{"", true},         {"_popup", false},  {"_popup1", false},
                          {"_popup2", false}, {"_canvas", false}, {"_canvasNormal", true}};
    build();
    // Stage 0 makes this a normal play, so the normal panel is the one expected after a pause.
    UserData::setCurrentGameStage(0);
    for (const auto& c : cases) {
        const std::string showing = c.showing;
        eng::SceneObject* shown = showing == "_popup"          ? pause->_popup.get()
                                  : showing == "_popup1"       ? pause->_popup1.get()
                                  : showing == "_popup2"       ? pause->_popup2.get()
                                  : showing == "_canvas"       ? pause->_canvas.get()
                                  : showing == "_canvasNormal" ? pause->_canvasNormal.get()
                                                               : nullptr;
        if (shown) shown->setActive(true);
        engine().broadcastAppPause(true);
        EXPECT_EQ(timeScale() == 0, c.pauses) << showing;
        EXPECT_EQ(manager->isPausing, c.pauses) << showing;
        EXPECT_EQ(plugin().take(), c.pauses ? Calls{kPauseAds} : Calls{}) << showing;
        if (c.pauses) {
            EXPECT_TRUE(normalPanel->activeSelf()) << showing;  // what the player comes back to
        }

        // Coming back leaves it as it is; the player resumes with the button.
        engine().broadcastAppPause(false);
        EXPECT_EQ(timeScale() == 0, c.pauses) << showing;
        EXPECT_EQ(plugin().take(), Calls{}) << showing;

        // Resumes even when nothing was paused, so that each case starts from a running play. The
        // take below then drops the calls this made.
        normalResume->ChangeState(false);
        if (shown) shown->setActive(false);
        plugin().take();
    }
}

TEST_F(Pause, TheEndOfAPlayBringsBackThePlaysAdvertisingWhateverTheOutcome) {
    build();
    for (bool isClear : {true, false}) {
        // No pause comes first: the end of a play makes this call by itself, the same for a clear
        // and a failure.
        manager->OnGameEnd.raise(isClear);
        EXPECT_EQ(plugin().take(), Calls{kPlayAds}) << isClear;
    }
    // A destroyed pause button must no longer hear the event, or it would still make its call
    // here.
    pause->object().destroy();
    frames(1);
    manager->OnGameEnd.raise(true);
    EXPECT_EQ(plugin().take(), Calls{});
}

}  // namespace
}  // namespace st::test
