#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// The title's start button: a player who has never played goes straight into the tutorial play,
/// everyone else to the mode page of mode select.
class TitleGameStartButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
