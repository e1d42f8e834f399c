#include "game/screens/title_stage_no_button_assistant.h"

#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/screens/mode_choice.h"

namespace st {

void TitleStageNoButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    UserData::setCurrentGameStage(index);
    mode_choice::MoveScene(SceneName::GAME);
}

}  // namespace st
