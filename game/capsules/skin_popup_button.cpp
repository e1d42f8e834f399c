/*
 * Passes a press to the nearest SkinPopup among the button's ancestors, as yes or no by `_value`.
 */
#include "game/capsules/skin_popup_button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/capsules/skin_popup.h"
#include "game/data/constants/audio_name.h"
#include "game/sound/se_manager.h"

namespace st {

void SkinPopupButton::OnClick() {
    ButtonAssistant::OnClick();
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    SkinPopup* popup = nullptr;
    // Starts at the parent and stops at the first pop-up, so the button may sit at any depth below
    // it.
    for (eng::SceneObject* o = object().parent(); o && !popup; o = o->parent())
        popup = o->getComponent<SkinPopup>();
    if (!popup) {
        eng::Log::error("SkinPopupButton: no SkinPopup above " + object().name());
        return;
    }
    if (_value)
        popup->YesDidTouched();
    else
        popup->NoDidTouched();
}

}  // namespace st
