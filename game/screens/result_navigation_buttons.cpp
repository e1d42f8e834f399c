#include "game/screens/result_navigation_buttons.h"

#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"

namespace st {
namespace {

void MoveScene(const char* name) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(name);
}

}  // namespace

void RetryButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    MoveScene(SceneName::GAME);
}

void NextLevelButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    const int stage = UserData::getCurrentGameStage();
    UserData::setCurrentGameStage(stage >= MAX_NUMBER_STAGE ? MAX_NUMBER_STAGE : stage + 1);
    MoveScene(SceneName::GAME);
}

void ResultHomeButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    MoveScene(SceneName::TITLE);
}

}  // namespace st
