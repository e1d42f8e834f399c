/*
 * Runs the base button's click, then requests the title scene, doing nothing more without a
 * navigator.
 */
#include "game/app/select_home_button.h"

#include "game/data/constants/scene_name.h"
#include "game/frame/scene_navigator.h"

namespace st {

void SelectHomeButton::OnClick() {
    ButtonAssistant::OnClick();
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::TITLE);
}

}  // namespace st
