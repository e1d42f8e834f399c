/*
 * Runs the base button's click under every game type. Under Mini it then saves the tutorial flag
 * before requesting the scene change, because GameCoinLabel reads that flag when it starts.
 */
#include "ui/help_button_assistant.h"

#include "app/frame/scene_navigator.h"
#include "data/constants/play_flag_key.h"
#include "data/constants/scene_name.h"
#include "data/prefs/prefs_utility.h"
#include "data/settings/game_type.h"
#include "data/settings/project_setting.h"

namespace st {

void HelpButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (ProjectSetting::Entity().GameType() != GameType::Mini) return;
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, true);
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::GAME);
}

}  // namespace st
