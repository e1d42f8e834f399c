/*
 * Runs the base button's click, then requests the configured scene if a navigator exists.
 */
#include "game/app/scene_move_button.h"

#include "game/frame/scene_navigator.h"

namespace st {

void SceneMoveButton::OnClick() {
    ButtonAssistant::OnClick();
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(sceneName);
}

}  // namespace st
