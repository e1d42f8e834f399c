#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Challenge page: the 30-second time attack.
class Title30sTimeAttackButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
