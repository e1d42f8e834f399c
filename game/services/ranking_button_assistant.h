#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Opens the leaderboards.
class RankingButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
