#pragma once

#include "engine/assets/registry.h"
#include "game/frame/button_assistant.h"

namespace st {

/// A button of the skin purchase pop-up (the SkinPopup above it): confirms (`_value` true) or
/// cancels the purchase.
class SkinPopupButton : public ButtonAssistant {
public:
    bool _value = false;

    static void reflect(eng::FieldBinder<SkinPopupButton>& f) { f.field("_value", &SkinPopupButton::_value); }

    void OnClick() override;
};

}  // namespace st
