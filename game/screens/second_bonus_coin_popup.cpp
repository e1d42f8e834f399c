/*
 * On start, activates the pop-up variant for the device's language and deactivates the other,
 * skipping unset references.
 */
#include "game/screens/second_bonus_coin_popup.h"

#include "game/data/settings/system_language.h"

namespace st {

void SecondBonusCoinPopup::onStart() {
    const bool japanese = systemLanguageIsJapanese();
    if (popupJP) popupJP->setActive(japanese);
    if (popupOthers) popupOthers->setActive(!japanese);
}

}  // namespace st
