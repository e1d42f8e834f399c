#pragma once

#include "engine/core/component.h"
#include "game/screens/popup_choice.h"

namespace st {

/// The pop-up after the reward video of a first clear: its button takes the doubled reward.
class FirstClearAfterVideo : public eng::Component, public PopupChoice {
public:
    void OnGetClick() override;
};

}  // namespace st
