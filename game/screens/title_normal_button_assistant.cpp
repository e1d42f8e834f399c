/*
 * Selects endless play by storing its mode and stage, then reports the tap.
 */
#include "game/screens/title_normal_button_assistant.h"

#include "game/data/user/user_data.h"
#include "game/screens/mode_choice.h"

namespace st {

void TitleNormalButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    // Both values are stored before StartPlayIfMini, so a play started there finds them set.
    UserData::setCurrentGameMode(0);
    UserData::setCurrentGameStage(0);
    mode_choice::Report("Normal_Tap");
    mode_choice::StartPlayIfMini();
}

}  // namespace st
