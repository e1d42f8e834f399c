#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Mode page: opens the mission page.
class TitleStageButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
