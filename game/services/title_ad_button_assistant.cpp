/*
 * Hides its own object on creation and centres the linked button by setting its local x to 0,
 * leaving y and z alone.
 */
#include "game/services/title_ad_button_assistant.h"

#include "game/services/ad_manager.h"

namespace st {

void TitleAdButtonAssistant::onCreated() {
    ButtonAssistant::onCreated();
    object().setActive(false);
    if (_houseAdButton) {
        eng::Vec3 at = _houseAdButton->localPosition();
        _houseAdButton->setLocalPosition({0, at.y, at.z});
    }
}

void TitleAdButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (AdManager* ads = AdManager::Instance()) ads->ShowWallAd();
}

}  // namespace st
