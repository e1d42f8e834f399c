#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Mode page: endless play (mode 0, stage 0).
class TitleNormalButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
