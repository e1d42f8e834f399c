/*
 * Drives the game's interface buttons inside a running game and checks what a click causes: the
 * button sound, the subscribed event, the end of a pause, saved data and the scene that follows.
 * Each test starts the game through the shared fixture, runs a frame so the scene is up, then
 * clicks an object. Sounds, pause state and stored values are read straight after the click, while
 * the new scene's name is read one frame later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"
#include "game/app/back_title_button_assistant.h"
#include "game/data/constants/audio_name.h"
#include "game/frame/button_assistant.h"
#include "game/frame/button_collider.h"
#include "game/frame/game_pause_flag.h"
#include "game/tower/game_manager.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using ButtonsTest = GameRun;

/// Stands in for the play's manager, which the pause menu talks to.
class PausedPlay : public eng::Component, public GamePauseFlag {
public:
    bool isPausing = true;
    void SetIsPausing(bool value) override { isPausing = value; }
};

TEST_F(ButtonsTest, AClickPlaysTheButtonSoundThenRaisesTheEventWithOrWithoutAKitButton) {
    start();
    frames(1);
    for (bool withKitButton : {false, true}) {
        eng::SceneObject* o = engine().createObject("Plain");
        if (withKitButton) o->addComponent<eng::Button>();
        auto* button = o->addComponent<ButtonAssistant>();
        EXPECT_EQ(button->button() != nullptr, withKitButton);
        // One entry is added per event, holding the number of button sounds playing at that
        // moment. The single expected entry of 1 therefore shows both that the event fired once
        // and that the sound came before it.
        std::vector<int> heard;
        button->onClick.subscribe([&] { heard.push_back(playing(AudioName::SE_BUTTON)); });
        eng::UiModule::click(*o);
        EXPECT_EQ(heard, std::vector<int>{1}) << withKitButton;  // the sound had started already
        // Silences this pass's sound so that the next pass counts from zero again.
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
    }
}

TEST_F(ButtonsTest, AnInvisibleHitAreaTakesTheTapForItsButton) {
    start();
    frames(1);
    eng::SceneObject* area = engine().createObject("Area", engine().find("Canvas"));
    area->setLayer(eng::kUiLayer);
    area->setLocalPosition({0, 100, 0});  // clear of the title's buttons
    auto* collider = area->addComponent<ButtonCollider>();
    collider->size = {200, 80};
    auto* button = area->addComponent<ButtonAssistant>();
    int clicks = 0;
    button->onClick.subscribe([&] { clicks++; });
    frames(1);
    auto point = engine().screenPointOf(*area);
    ASSERT_TRUE(point);
    EXPECT_EQ(eng::UiModule::hitTest(engine(), *point), collider);
    EXPECT_EQ(eng::UiModule::hitTest(engine(), *point + eng::Vec2{0, 60}),
              nullptr);  // past its half height of 40
    // The click goes straight to the object, not through the point tested above, so finding the
    // hit area and raising its event are checked separately.
    eng::UiModule::click(*area);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
}

// Every case runs in the same scene with a paused play, so only the button's own location value
// can account for the different outcomes.
TEST_F(ButtonsTest, BackToTitleEndsThePauseOnlyFromThePauseMenuOfAPlay) {
    using Location = BackTitleButtonAssistant::Location;
    struct Case {
        Location location;
        bool pauseEnded;
    };
    const Case cases[] = {{Location::Game, true}, {Location::Result, false}, {Location::StageSelect, false}};
    start("Game");
    frames(1);
    for (const auto& c : cases) {
        // Looked up again on each pass, because the previous pass left for the title and came back
        // to a newly loaded play.
        auto* play = engine().findFirst<GameManager>();
        ASSERT_TRUE(play);
        play->isPausing = true;
        auto* back = engine().createObject("Back")->addComponent<BackTitleButtonAssistant>();
        back->_location = c.location;
        // Empties the recorded plugin calls, so the check after the click sees only what the click
        // caused.
        plugin().take();
        eng::UiModule::click(back->object());
        EXPECT_EQ(play->isPausing, !c.pauseEnded) << static_cast<int>(c.location);
        // Ending the pause puts the play's banners back (ad scene 3).
        EXPECT_EQ(plugin().take(),
                  c.pauseEnded ? std::vector<std::string>{"updateAd(3)"} : std::vector<std::string>{})
            << static_cast<int>(c.location);
        frames(1);
        EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "Title");
        moveTo("Game");
    }

    // Without a play to unpause it is reported, and the button still leaves.
    engine().find("GameManager")->setActive(false);
    engine().find("Canvas/PausePanel")->setActive(true);
    eng::LogCapture log;
    click("Canvas/PausePanel/Home");
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "GameManager is nothing"));
    frames(1);
    EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "Title");
}

TEST_F(ButtonsTest, StageSelectFromAPausedPlayRestoresTimeAndOpensTheMissionPage) {
    start("Game");
    frames(1);
    // The scene number and time scale start at values other than the expected 4 and 1, so the
    // checks below pass only if the click changes them.
    UserData::setCurrentScene(0);
    engine().time().setTimeScale(0);
    engine().find("Canvas/PausePanelMission")->setActive(true);
    click("Canvas/PausePanelMission/Stages");
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_EQ(UserData::getCurrentScene(), 4);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 2);
    frames(1);
    EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "ModeSelect");
    // Reads the saved value, not the one in memory; the default of -1 tells a missing key from a
    // stored 4.
    EXPECT_EQ(onDisk().getInt("key_current_scene", -1), 4);
}

TEST_F(ButtonsTest, TheScreensButtonsWalkEveryScene) {
    start();
    frames(1);
    struct Step {
        const char* button;
        const char* arrives;
    };
    // The first start is the tutorial play; later ones open mode select.
    const Step walk[] = {
        {"Canvas/Start", "Game"},
        {"Canvas/PausePanel/Home", "Title"},
        {"Canvas/Collection", "Collection"},
        {"Canvas/Back", "Title"},
        {"Canvas/Gacha", "Gacha"},
        {"Canvas/Home", "Title"},
        // Later starts open mode select on its mode page.
        {"Canvas/Start", "ModeSelect"},
        {"Canvas/Mode/Home", "Title"},
        {"Canvas/Start", "ModeSelect"},
        {"Canvas/Mode/Home", "Title"},
        {"Canvas/Help", "Game"},
    };
    // The steps depend on their order: each button is looked up in the scene where the step before
    // it arrived.
    for (const auto& s : walk) {
        // A pause panel's buttons are reached through the panel.
        std::string button = s.button;
        // The slash after "Canvas" is at index 6, so "Canvas/Start" skips this. In
        // "Canvas/PausePanel/Home" the last slash is at 17, and "Canvas/PausePanel" is switched
        // on.
        if (auto slash = button.rfind('/'); slash != std::string::npos && slash > 7)
            if (auto* panel = engine().find(button.substr(0, slash))) panel->setActive(true);
        click(s.button);
        frames(1);
        EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), s.arrives) << s.button;
    }
    // Five steps of the walk arrive at the title, and the launch's own title makes six.
    EXPECT_EQ(SceneNavigator::Instance()->TitleCount(), 6);
}

}  // namespace
}  // namespace st::test
