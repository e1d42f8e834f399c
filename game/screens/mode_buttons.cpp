/*
 * Turns taps on mode select into stored player data followed by a page or scene change. Each
 * handler runs the shared button click first. Plays are described by a mode and a stage number in
 * UserData, and pages by a request number that ModeController reads back, so the data is written
 * before the move.
 */
#include "game/screens/mode_buttons.h"

#include <string>

#include "game/data/constants/scene_name.h"
#include "game/data/settings/game_type.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/screens/mode_controller.h"
#include "game/services/common_native_manager.h"

namespace st {

namespace {

void Report(const std::string& event) {
    if (CommonNativeManager* native = CommonNativeManager::Instance()) native->ReportToFlurry(event);
}

void MoveScene(const char* scene) {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(scene);
}

/// Stores the play to start; the Mini flow starts it at once, the other flows only remember it.
void ChoosePlay(std::int32_t mode) {
    // Stage 0 marks a mode play; the pause button takes 1 and up for a mission.
    UserData::setCurrentGameStage(0);
    UserData::setCurrentGameMode(mode);
}

void StartPlayIfMini() {
    if (ProjectSetting::Entity().GameType() == GameType::Mini) MoveScene(SceneName::GAME);
}

void ShowPage(std::int32_t request) {
    UserData::setCurrentScene(request);
    if (ModeController* controller = ModeController::Instance()) controller->Move();
}

}  // namespace

void TitleNormalButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    UserData::setCurrentGameMode(0);
    UserData::setCurrentGameStage(0);
    Report("Normal_Tap");
    StartPlayIfMini();
}

void TitleTimeAttackButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    // Read as a request, MODE_SHOWN (1) opens the challenge page, and Move then stores
    // CHALLENGE_SHOWN (2).
    ShowPage(ModePage::MODE_SHOWN);
    Report("Challenge_Tap");
}

void TitleStageButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    ShowPage(ModePage::OPEN_MISSION);
    Report("Mission_Tap");
}

void Title30sTimeAttackButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    ChoosePlay(30);
    StartPlayIfMini();
}

void Title60sTimeAttackButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    ChoosePlay(60);
    StartPlayIfMini();
}

void TitleStageNoButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    UserData::setCurrentGameStage(index);
    // Unlike the mode buttons, this opens the scene under any game type.
    MoveScene(SceneName::GAME);
}

}  // namespace st
