#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// A large banner that opens a sibling app's store page.
class BigBanerAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
