/*
 * Three result screen buttons that each run the shared ButtonAssistant click first and then
 * request the game or the title scene.
 */
#include "game/screens/result_navigation_buttons.h"

#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"

namespace st {

void RetryButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    SceneNavigator::MoveTo(SceneName::GAME);
}

void NextLevelButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    const int stage = UserData::getCurrentGameStage();
    // The stage is stored before the game scene is requested. Stage 20 becomes 21, and 21 or more
    // gives 21.
    UserData::setCurrentGameStage(stage >= MAX_NUMBER_STAGE ? MAX_NUMBER_STAGE : stage + 1);
    SceneNavigator::MoveTo(SceneName::GAME);
}

void ResultHomeButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    SceneNavigator::MoveTo(SceneName::TITLE);
}

}  // namespace st
