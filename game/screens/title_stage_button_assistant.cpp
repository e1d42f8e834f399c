/*
 * Answers the tap by switching the page and reporting it; neither mode nor stage is stored here.
 */
#include "game/screens/title_stage_button_assistant.h"

#include "game/screens/mode_choice.h"
#include "game/screens/mode_controller.h"

namespace st {

void TitleStageButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    mode_choice::ShowPage(ModePage::OPEN_MISSION);
    mode_choice::Report("Mission_Tap");
}

}  // namespace st
