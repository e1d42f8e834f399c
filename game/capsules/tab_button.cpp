/*
 * Reports a tab press to the TabController with the tab's index, and swaps the button for its lit
 * picture on request.
 */
#include "game/capsules/tab_button.h"

#include "engine/core/log.h"
#include "game/capsules/tab_controller.h"

namespace st {

void TabButton::OnClick() {
    ButtonAssistant::OnClick();
    eng::Log::info("OnClick");
    if (_controller) _controller->TabButtonOnClicked(index);
}

void TabButton::SetEnabled(bool isEnabled) {
    object().setActive(isEnabled);
    if (_otherSide) _otherSide->setActive(!isEnabled);
}

}  // namespace st
