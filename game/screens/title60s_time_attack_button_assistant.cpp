/*
 * On a click, runs the base handling, then passes 60 to ChoosePlay before calling StartPlayIfMini.
 */
#include "game/screens/title60s_time_attack_button_assistant.h"

#include "game/screens/mode_choice.h"

namespace st {

void Title60sTimeAttackButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    mode_choice::ChoosePlay(60);
    mode_choice::StartPlayIfMini();
}

}  // namespace st
