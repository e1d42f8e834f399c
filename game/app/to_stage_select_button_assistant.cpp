#include "game/app/to_stage_select_button_assistant.h"

#include "engine/core/engine.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/sound/se_manager.h"

namespace st {

void ToStageSelectButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    engine().time().setTimeScale(1);
    UserData::setCurrentScene(MISSION_PAGE);
    // A second button sound on top of the base one, on purpose.
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::MODE_SELECT);
}

}  // namespace st
