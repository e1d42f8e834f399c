/*
 * Runs the shared button click for every game type, then starts a tutorial play under Mini alone.
 */
#include "game/screens/help_button_assistant.h"

#include "game/data/constants/play_flag_key.h"
#include "game/data/constants/scene_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/game_type.h"
#include "game/data/settings/project_setting.h"
#include "game/frame/scene_navigator.h"

namespace st {

void HelpButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (ProjectSetting::Entity().GameType() != GameType::Mini) return;
    // Saved before the move, so the flag is already stored when the scene opens.
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, true);
    SceneNavigator::MoveTo(SceneName::GAME);
}

}  // namespace st
