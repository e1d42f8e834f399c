/*
 * On a click, runs the base handling, then passes 30 to ChoosePlay before calling StartPlayIfMini.
 */
#include "game/screens/title30s_time_attack_button_assistant.h"

#include "game/screens/mode_choice.h"

namespace st {

void Title30sTimeAttackButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    mode_choice::ChoosePlay(30);
    mode_choice::StartPlayIfMini();
}

}  // namespace st
