/*
 * Builds one object tree from JSON that names interface components and their fields the way a
 * scene file does, then checks that the types, fields and references came through. The JSON is
 * parsed, turned into objects by the scene builder, handed to the engine and given a frame; after
 * that, objects are looked up by path. The last part switches the continue offer on and clicks
 * both its buttons, watching the recorded plug-in calls and the log to see that each button found
 * the offer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/content.h"
#include "game/screens/game_help.h"
#include "game/screens/pause_button_assistant.h"
#include "game/screens/popup_choice_button.h"
#include "game/screens/tutorial.h"
#include "game/screens/video_pop_up_button.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

using UiContent = UiRun;

// The interface pieces as a scene file names them, every field set, so a name or a field the
// scenes rely on cannot drift unnoticed.
const char* kTree = R"({
  "name": "Canvas",
  "children": [
    {"name": "Score", "components": [{"type": "Label"}, {"type": "GameScoreLabel", "_textFormat": "{0}"}]},
    {"name": "Coin", "components": [{"type": "Label"}, {"type": "GameCoinLabel", "_textFormat": "{0}"}]},
    {"name": "Stage", "components": [{"type": "Label"}, {"type": "GameStageNoLabel", "_textFormat": "{0}"}]},
    {"id": "coinText", "name": "CoinText", "components": [{"type": "Label", "text": "0"}]},
    {"name": "CoinIcon", "components": [{"type": "IngameCoinLabel", "_label": {"ref": "coinText"}}]},
    {"name": "Total", "components": [{"type": "Label"}, {"type": "LabelCoin", "_timeCount": 0}]},
    {"name": "Best", "components": [{"type": "Label"}, {"type": "BestLabel", "_textFormat": "{0}"}]},
    {"name": "TitleBest", "components": [{"type": "Label"}, {"type": "TitleBestLabel", "_textFormat": "{0}"}]},
    {"name": "Record", "components": [{"type": "Label"}, {"type": "TitleRecordLabel"}]},
    {"id": "missionPause", "name": "MissionPause", "active": false, "children": [
      {"name": "Resume", "components": [{"type": "ResumeButtonAssistant", "_canvas": {"ref": "missionPause"}}]}]},
    {"id": "normalPause", "name": "NormalPause", "active": false},
    {"id": "continue", "name": "Continue", "active": false, "components": [{"type": "VideoPopUpButton"}],
     "children": [
      {"name": "Yes", "components": [{"type": "PopupChoiceButton", "_choice": 0}]},
      {"name": "No", "components": [{"type": "PopupChoiceButton", "_choice": 1, "_popup": {"ref": "continue"}}]}]},
    {"id": "firstClear", "name": "FirstClear", "active": false,
     "components": [{"type": "FirstClearPopup", "_isChoosed": false}]},
    {"id": "afterVideo", "name": "AfterVideo", "active": false, "components": [{"type": "FirstClearAfterVideo"}],
     "children": [{"name": "Get", "components": [{"type": "PopupChoiceButton", "_choice": 2}]}]},
    {"name": "Pause", "components": [{"type": "PauseButtonAssistant", "_canvas": {"ref": "missionPause"},
      "_canvasNormal": {"ref": "normalPause"}, "_popup": {"ref": "continue"}, "_popup1": {"ref": "firstClear"},
      "_popup2": {"ref": "afterVideo"}}]},
    {"id": "tutorial", "name": "Tutorial", "active": false,
     "components": [{"type": "Tutorial", "hand1": {"ref": "h1"}, "hand2": {"ref": "h2"}, "hand3": {"ref": "h3"},
       "tap1": {"ref": "t1"}, "tap2": {"ref": "t2"}, "text": {"ref": "caption"}, "tutoritalIndex": 0}],
     "children": [{"id": "h1", "name": "Hand1"}, {"id": "h2", "name": "Hand2", "active": false},
       {"id": "h3", "name": "Hand3", "active": false}, {"id": "t1", "name": "Tap1"},
       {"id": "t2", "name": "Tap2", "active": false},
       {"id": "caption", "name": "Text", "components": [{"type": "Label"}, {"type": "AlphaTweener", "enabled": false}]}]},
    {"id": "helpCanvas", "name": "HelpCanvas", "children": [
      {"id": "helpClose", "name": "Close", "components": [{"type": "ButtonAssistant"}]}]},
    {"name": "GameHelp", "components": [{"type": "GameHelp", "_help": {"ref": "helpClose"},
      "_canvas": {"ref": "helpCanvas"}}]},
    {"name": "HelpButton", "components": [{"type": "HelpButtonAssistant"}]},
    {"name": "TitleHelp", "components": [{"type": "TitleHelp"}]},
    {"name": "Bonus", "components": [{"type": "SecondBonusCoinPopup", "popupJP": {"ref": "jp"},
      "popupOthers": {"ref": "others"}}], "children": [{"id": "jp", "name": "JP"}, {"id": "others", "name": "Others"}]},
    {"name": "NotiGacha", "components": [{"type": "Sprite"}, {"type": "NotiGacha"}]},
    {"name": "NotiSkin", "components": [{"type": "Sprite"}, {"type": "NotiSkin"}]}
  ]
})";

TEST_F(UiContent, EveryInterfacePieceLoadsFromContentByItsNameAndFields) {
    // Settles the managers on the menu scene first, so the tree arrives in a running game instead
    // of being part of the scene's own load.
    enter();
    GameManager* manager = addGameManager();
    std::unique_ptr<eng::SceneObject> tree;
    // The builder reports a problem as returned text. ASSERT stops the test there, because the
    // following lines dereference objects that exist just when the build succeeded.
    ASSERT_EQ(eng::buildObjectTree(engine(), nlohmann::json::parse(kTree), {"ui tree"}, tree), "");
    // Ownership passes to the engine here and `tree` is empty afterwards. `canvas` is a plain
    // pointer that stays usable as long as the engine keeps the object.
    eng::SceneObject* canvas = engine().adopt(std::move(tree), nullptr);
    frames(1);

    auto* pause = engine().find("Canvas/Pause")->getComponent<PauseButtonAssistant>();
    ASSERT_TRUE(pause);
    // A reference goes by "id", not by "name": the field holds "normalPause" while the object is
    // found as "NormalPause". Comparing the two pointers proves that both lead to the same object.
    EXPECT_EQ(pause->_canvasNormal.get(), engine().find("Canvas/NormalPause"));
    EXPECT_EQ(pause->_popup2.get(), engine().find("Canvas/AfterVideo"));
    // The tutorial refers to its own children, whose ids come after the component in the JSON
    // text, so this covers references that point ahead. The field "text" names the id "caption",
    // carried by the object called "Text".
    auto* tutorial = engine().find("Canvas/Tutorial")->getComponent<Tutorial>();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->text.get(), engine().find("Canvas/Tutorial/Text"));
    auto* help = engine().find("Canvas/GameHelp")->getComponent<GameHelp>();
    ASSERT_TRUE(help);
    EXPECT_TRUE(manager->IsPlayingGame());  // first scene: no overlay

    // The continue offer's buttons reach it: one by its place, one by reference.
    eng::SceneObject* offer = engine().find("Canvas/Continue");
    // The offer is loaded with "active": false, so it is switched on before its buttons are
    // clicked.
    offer->setActive(true);
    // Throws away the calls recorded so far, so that the next take() holds just what the click on
    // Yes sends.
    plugin().take();
    // Yes has no "_popup" field and must find the offer from its place beneath it. Its choice 0
    // asks for the video.
    click("Canvas/Continue/Yes");
    EXPECT_EQ(plugin().take(), std::vector<std::string>{"_ShowMovieAd()"});
    eng::LogCapture log;
    // No names the offer in "_popup" and carries choice 1, which shows up as a log line instead of
    // a plug-in call. The capture starts right before the click, so earlier messages cannot
    // satisfy the check.
    click("Canvas/Continue/No");
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "Game empty !"));
    // The path is relative to the canvas, hence no "Canvas/" in front. The JSON reference names
    // the offer's object, and Popup() has to yield the VideoPopUpButton component on it.
    EXPECT_EQ(canvas->find("Continue/No")->getComponent<PopupChoiceButton>()->Popup(),
              offer->getComponent<VideoPopUpButton>());
}

}  // namespace
}  // namespace st::test
