#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// A help button of the menus: under the Mini game type it makes the next play a tutorial play and
/// goes to the tower scene; otherwise it only sounds.
class HelpButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
