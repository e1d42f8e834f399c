/*
 * Stores a mode-select choice in the player data and acts on it. Starting a play takes two calls:
 * ChoosePlay writes the stage and mode, then StartPlayIfMini opens the scene.
 */
#include "game/screens/mode_choice.h"

#include "game/data/constants/scene_name.h"
#include "game/data/settings/game_type.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/screens/mode_controller.h"
#include "game/services/common_native_manager.h"

namespace st::mode_choice {

void Report(const std::string& event) {
    if (CommonNativeManager* native = CommonNativeManager::Instance()) native->ReportToFlurry(event);
}

void ChoosePlay(std::int32_t mode) {
    UserData::setCurrentGameStage(0);
    UserData::setCurrentGameMode(mode);
}

void StartPlayIfMini() {
    if (ProjectSetting::Entity().GameType() == GameType::Mini) SceneNavigator::MoveTo(SceneName::GAME);
}

void ShowPage(std::int32_t request) {
    UserData::setCurrentScene(request);
    // Without a controller instance the request stays stored, and a ModeController reads it when
    // it starts.
    if (ModeController* controller = ModeController::Instance()) controller->Move();
}

}  // namespace st::mode_choice
