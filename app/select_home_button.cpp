/*
 * Runs the base button's click handling, then asks the navigator for the title scene; without a
 * navigator no move happens.
 */
#include "app/select_home_button.h"

#include "app/frame/scene_navigator.h"
#include "data/constants/scene_name.h"

namespace st {

void SelectHomeButton::OnClick() {
    ButtonAssistant::OnClick();
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::TITLE);
}

}  // namespace st
