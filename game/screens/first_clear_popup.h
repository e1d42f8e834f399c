#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "game/screens/popup_choice.h"

namespace st {

/// The offer of a doubled first-clear reward for a video. It takes one choice in its lifetime, so a
/// second press (of either button) does nothing.
class FirstClearPopup : public eng::Component, public PopupChoice {
public:
    bool _isChoosed = false;

    static void reflect(eng::FieldBinder<FirstClearPopup>& f) {
        f.field("_isChoosed", &FirstClearPopup::_isChoosed);
    }

    void OnYesClick() override;
    void OnNoClick() override;
};

}  // namespace st
