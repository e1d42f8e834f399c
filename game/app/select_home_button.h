#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Home to the title from a menu.
class SelectHomeButton : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
