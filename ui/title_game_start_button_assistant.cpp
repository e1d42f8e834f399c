/*
 * Chooses the scene after the title by the stored first-time flag, with true as the fallback, and
 * only reads that flag here.
 */
#include "ui/title_game_start_button_assistant.h"

#include "app/frame/scene_navigator.h"
#include "data/constants/play_flag_key.h"
#include "data/constants/scene_name.h"
#include "data/prefs/prefs_utility.h"
#include "data/user/user_data.h"

namespace st {

void TitleGameStartButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true)) {
        if (navigator) navigator->MoveScene(SceneName::GAME);
        return;
    }
    // Stored before the move; the first-time path returns earlier and leaves this value as it was.
    UserData::setCurrentScene(0);
    if (navigator) navigator->MoveScene(SceneName::MODE_SELECT);
}

}  // namespace st
