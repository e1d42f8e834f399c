/*
 * Stores the button's index as the current stage first and loads GAME second, so the scene finds
 * the stage set.
 */
#include "game/screens/title_stage_no_button_assistant.h"

#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"

namespace st {

void TitleStageNoButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    UserData::setCurrentGameStage(index);
    SceneNavigator::MoveTo(SceneName::GAME);
}

}  // namespace st
