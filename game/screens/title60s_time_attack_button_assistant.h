#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Challenge page: the 60-second time attack.
class Title60sTimeAttackButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
