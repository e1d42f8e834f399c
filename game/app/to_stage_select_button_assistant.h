#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// From the pause menu of a play to the mission page of mode select, with normal time restored.
class ToStageSelectButtonAssistant : public ButtonAssistant {
public:
    /// The mode-select page that shows the mission stages.
    static constexpr int MISSION_PAGE = 4;

    void OnClick() override;
};

}  // namespace st
