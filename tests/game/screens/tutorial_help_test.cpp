/*
 * Checks the tutorial overlay, the help shown before a play, the help button and the title's help
 * panel on objects assembled by the tests themselves. The overlay tests call build() first, drive
 * the tutorial through its TutorialGuide interface and watch hands, tap marks and caption as
 * frames pass. The help tests move between scenes or change the game type, click, and then look at
 * the game manager, the preferences or the plugin calls. Times are counted in frames, 60 to the
 * second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/ui/alpha_tweener.h"
#include "game/data/constants/play_flag_key.h"
#include "game/screens/game_help.h"
#include "game/screens/help_button_assistant.h"
#include "game/screens/title_help.h"
#include "game/screens/tutorial.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

/// The tutorial overlay as the tower scene holds it: hidden, with the first hand and the first tap
/// frame showing inside it and a caption that fades in.
class TutorialOverlay : public UiRun {
protected:
    // Must run before anything else in a test, as it fills the pointers below. The overlay is
    // hidden before the first frame, so the animations seen later start with ShowTutorial().
    void build() {
        enter();
        overlay = engine().createObject("Tutorial");
        tutorial = overlay->addComponent<Tutorial>();
        tutorial->hand1 = child(overlay, "Hand1");
        tutorial->hand2 = child(overlay, "Hand2", false);
        tutorial->hand3 = child(overlay, "Hand3", false);
        tutorial->tap1 = child(overlay, "Tap1");
        tutorial->tap2 = child(overlay, "Tap2", false);
        eng::SceneObject* caption = child(overlay, "Text");
        caption->addComponent<eng::Label>()->text = "Tap here";
        fade = caption->addComponent<eng::AlphaTweener>();
        fade->duration = 0.5f;
        // Starts switched off, so a fade seen later was started by the tutorial and not by the
        // component itself.
        fade->setEnabled(false);
        tutorial->text = caption;
        overlay->setActive(false);
        guide = tutorial;
        frames(1);
    }
    /// The largest scale of `hand` over the next `n` frames.
    float widestOver(const eng::Ref<eng::SceneObject>& hand, int n) {
        // Advances the game by n frames as it measures, so callers must count those frames as time
        // passed.
        float widest = 0;
        for (int i = 0; i < n; i++) {
            frames(1);
            widest = std::max(widest, hand->localScale().x);
        }
        return widest;
    }
    bool tap1() const { return tutorial->tap1->activeSelf(); }
    bool tap2() const { return tutorial->tap2->activeSelf(); }

    eng::SceneObject* overlay = nullptr;
    Tutorial* tutorial = nullptr;
    TutorialGuide* guide = nullptr;  // how the play loop sees it
    eng::AlphaTweener* fade = nullptr;
};

TEST_F(TutorialOverlay, ThreeStepsMoveTheHandAndTheIndexThenTheGuideGoes) {
    build();
    EXPECT_FALSE(overlay->activeSelf());
    guide->ShowTutorial();
    EXPECT_TRUE(overlay->activeInHierarchy());
    EXPECT_EQ(guide->TutoritalIndex(), 0);
    frames(15);
    EXPECT_TRUE(fade->isForward());
    // 15 frames are 0.25 s, half of the 0.5 s fade. The bound of 0.4 leaves room for the fade to
    // begin a frame or so late.
    EXPECT_GT(fade->progress(), 0.4f);  // the caption fades in

    struct Step {
        // A pointer to a member of the interface, so the call goes the way the play loop's does
        // and still reaches Tutorial's code.
        void (TutorialGuide::*call)();
        int index;
        bool hand1, hand2, hand3;
    };
    const Step steps[] = {{&TutorialGuide::Show2nd, 1, false, true, false},
                          {&TutorialGuide::Show3rd, 2, false, false, true}};
    for (const auto& s : steps) {
        (guide->*s.call)();
        EXPECT_EQ(guide->TutoritalIndex(), s.index);
        EXPECT_EQ(tutorial->hand1->activeSelf(), s.hand1) << s.index;
        EXPECT_EQ(tutorial->hand2->activeSelf(), s.hand2) << s.index;
        EXPECT_EQ(tutorial->hand3->activeSelf(), s.hand3) << s.index;
    }
    guide->HideTutorial();
    // Hiding moves the index past the last step, to 3; showing the guide again sets it back to 0.
    EXPECT_EQ(guide->TutoritalIndex(), 3);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(eng::ComponentRegistry::of(engine()).nameOf(*tutorial), "Tutorial");
}

TEST_F(TutorialOverlay, TheShownHandBreathesTo105PercentEveryFourTenthsOfASecond) {
    build();
    guide->ShowTutorial();
    for (int cycle = 0; cycle < 3; cycle++) {
        // Twelve frames up and twelve down make 24, the 0.4 s of one breath. Three rounds in a row
        // would reveal a drift in the timing.
        EXPECT_NEAR(widestOver(tutorial->hand1, 12), 1.05f, 0.002f) << cycle;  // up in 0.2 s
        frames(12);                                                            // and down again
        EXPECT_NEAR(tutorial->hand1->localScale().x, 1.0f, 0.002f) << cycle;
        EXPECT_EQ(tutorial->hand1->localScale().y, tutorial->hand1->localScale().x);
    }
    guide->Show2nd();
    // 24 frames cover a whole breath, so the peak must fall among them.
    EXPECT_NEAR(widestOver(tutorial->hand2, 24), 1.05f, 0.002f);
    const float left = tutorial->hand1->localScale().x;
    // Hiding a hand must end its animation. Shown again by hand, it keeps the scale it had; an
    // animation still running would have moved it within 12 frames.
    tutorial->hand1->setActive(true);  // its breathing ended with it
    frames(12);
    EXPECT_EQ(tutorial->hand1->localScale().x, left);
}

TEST_F(TutorialOverlay, TheTapMarkBlinksEveryEightTenthsOfGameTimeWhileTheGuideShows) {
    build();
    guide->ShowTutorial();
    EXPECT_TRUE(tap1());
    EXPECT_FALSE(tap2());
    struct At {
        int frame;  // since shown, at 60 frames a second
        bool tap1;
    };
    // A change every 0.8 s falls near frames 48, 96 and 144. The samples lie 4 to 8 frames to
    // either side, so a frame of delay does not matter. The rows must ascend, since the loop steps
    // only the difference, such as 53 - 40 = 13.
    const At timeline[] = {{40, true}, {53, false}, {90, false}, {101, true}, {140, true}, {149, false}};
    int now = 0;
    for (const auto& at : timeline) {
        frames(at.frame - now);
        now = at.frame;
        EXPECT_EQ(tap1(), at.tap1) << at.frame;
        // Exactly one of the two marks shows at a time.
        EXPECT_NE(tap2(), at.tap1) << at.frame;
    }

    // A stopped clock holds the blink.
    engine().time().setTimeScale(0);
    // With the clock running, 200 frames would bring about four changes; stopped, the mark must
    // stay as it was at frame 149.
    frames(200);
    EXPECT_FALSE(tap1());
    engine().time().setTimeScale(1);

    // Hidden, it stops; shown again, it starts over with one blink, not two.
    guide->HideTutorial();
    frames(100);
    guide->ShowTutorial();
    EXPECT_EQ(guide->TutoritalIndex(), 0);
    EXPECT_TRUE(tap1());
    // The same samples as at frames 40 and 53 above, counted from the new start. A blink left over
    // from the first showing would switch the marks out of step.
    frames(40);
    EXPECT_TRUE(tap1());
    frames(13);
    EXPECT_FALSE(tap1());
}

using Help = UiRun;

TEST_F(Help, TheHelpOverlayWaitsForItsButtonUnlessTheSceneCameFromAPlayOrTheResult) {
    struct Step {
        const char* moveTo;  // "" for the first scene, reached before any move
        const char* left;
        bool waits;
    };
    // The rows form one walk: each move starts where the row before ended, so `left` must name
    // that scene and the order cannot be changed alone. The two moves to Title differ only in
    // where they come from, and so in whether the help waits.
    const Step walk[] = {{"", "", false},
                         {"ModeSelect", "Title", true},
                         {"Title", "ModeSelect", true},
                         {"Result", "Title", true},
                         {"Title", "Result", false}};
    enter();
    for (const auto& s : walk) {
        SCOPED_TRACE(std::string("from '") + s.left + "'");
        if (*s.moveTo) moveTo(s.moveTo);
        ASSERT_EQ(SceneNavigator::Instance()->BeforeSceneName(), s.left);
        GameManager* manager = addGameManager();
        eng::SceneObject* overlay = engine().createObject("HelpCanvas");
        auto* close = child(overlay, "Close")->addComponent<ButtonAssistant>();
        auto* help = engine().createObject("Help")->addComponent<GameHelp>();
        help->_help = close;
        help->_canvas = overlay;
        // Hidden before the first frame, so an overlay that shows afterwards was opened by
        // GameHelp.
        overlay->setActive(false);
        frames(1);
        EXPECT_EQ(overlay->activeSelf(), s.waits);
        EXPECT_EQ(manager->IsPlayingGame(), !s.waits);
        if (s.waits) {
            // Half a second without a tap shows that no timer starts the play; only the button
            // does.
            frames(30);
            EXPECT_FALSE(manager->IsPlayingGame());
            eng::UiModule::click(close->object());
            EXPECT_TRUE(manager->IsPlayingGame());
            EXPECT_FALSE(overlay->activeSelf());
            EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        }
    }
    // Asks the rule directly as well, which covers scenes the walk never leaves, such as Game.
    for (const char* before : {"", "Game", "Result"}) EXPECT_TRUE(GameHelp::SkipsHelp(before)) << before;
    for (const char* before : {"Title", "ModeSelect", "Gacha", "Collection"})
        EXPECT_FALSE(GameHelp::SkipsHelp(before)) << before;
}

TEST_F(Help, AHelpButtonReplaysTheTutorialOnlyUnderTheMiniGameType) {
    struct Case {
        int gameType;
        bool replays;
    };
    // The replaying type comes last because its click moves on to Game, while the other two need
    // to stay in ModeSelect.
    const Case cases[] = {{2, false}, {4, false}, {1, true}};
    enter("ModeSelect");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        eng::LoadContext ctx;
        // Writes the field straight into the settings object in use, so no file has to be changed
        // or loaded again for each type.
        ASSERT_TRUE(eng::ComponentRegistry::readFields(
            *eng::ComponentRegistry::of(engine()).find("ProjectSetting"), &ProjectSetting::Entity(),
            {{"_gameType", c.gameType}}, {}, ctx))
            << ctx.error;
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        // A Ref and not a plain pointer: when the click changes the scene the button is destroyed,
        // and the test at the end of the loop must be able to see that.
        eng::Ref<HelpButtonAssistant> button =
            engine().createObject("Help")->addComponent<HelpButtonAssistant>();
        eng::UiModule::click(button->object());
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
        EXPECT_EQ(PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, false), c.replays);
        frames(1);
        EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), c.replays ? "Game" : "ModeSelect");
        if (button) button->object().destroy();  // gone with the scene when it moved
    }
}

TEST_F(Help, TheTitleHelpPanelClosesOnATapAndRestoresTheTitlesAdvertising) {
    enter();
    eng::SceneObject* panel = engine().createObject("TitleHelp");
    auto* help = panel->addComponent<TitleHelp>();
    frames(1);
    // Drops the calls made while entering the title, so that the comparison sees only what the tap
    // caused.
    plugin().take();
    eng::UiModule::click(*panel);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(plugin().take(), std::vector<std::string>{"updateAd(0)"});
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_EQ(eng::ComponentRegistry::of(engine()).nameOf(*help), "TitleHelp");
}

}  // namespace
}  // namespace st::test
