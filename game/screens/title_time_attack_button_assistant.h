#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Mode page: opens the challenge page.
class TitleTimeAttackButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
