#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Plays the same mode or stage again.
class RetryButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

/// Plays the next mission stage; the last stage plays again.
class NextLevelButtonAssistant : public ButtonAssistant {
public:
    static constexpr int MAX_NUMBER_STAGE = 21;

    void OnClick() override;
};

/// Back to the title.
class ResultHomeButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
