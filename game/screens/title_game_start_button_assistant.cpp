/*
 * Chooses where a press on the title leads by reading one stored flag, then asks the scene
 * navigator to load that scene.
 */
#include "game/screens/title_game_start_button_assistant.h"

#include "game/data/constants/play_flag_key.h"
#include "game/data/constants/scene_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"

namespace st {

void TitleGameStartButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    SceneNavigator* navigator = SceneNavigator::Instance();
    // The default of true stands in when nothing is stored yet, so a fresh installation goes to
    // GAME. The flag is only read here, not cleared.
    if (PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true)) {
        if (navigator) navigator->MoveScene(SceneName::GAME);
        return;
    }
    // Stored before the move, so that mode select finds 0 when it loads.
    UserData::setCurrentScene(0);
    if (navigator) navigator->MoveScene(SceneName::MODE_SELECT);
}

}  // namespace st
