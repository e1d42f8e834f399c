/*
 * Answers the tap by switching to the MODE_SHOWN page and reporting it; no play starts and no mode
 * is stored here.
 */
#include "game/screens/title_time_attack_button_assistant.h"

#include "game/screens/mode_choice.h"
#include "game/screens/mode_controller.h"

namespace st {

void TitleTimeAttackButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    mode_choice::ShowPage(ModePage::MODE_SHOWN);
    mode_choice::Report("Challenge_Tap");
}

}  // namespace st
