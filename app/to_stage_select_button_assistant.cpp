#include "app/to_stage_select_button_assistant.h"

#include "app/frame/scene_navigator.h"
#include "audio/se_manager.h"
#include "data/constants/audio_name.h"
#include "data/constants/scene_name.h"
#include "data/user/user_data.h"
#include "engine/core/engine.h"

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
