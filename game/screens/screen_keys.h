#pragma once

#include <string>

#include "engine/core/component.h"

namespace st {

/// The keys a desktop player reaches for, answered as a phone's back button is: each frame in
/// which the platform raises a back request (eng::Input::backRequested: Escape, Backspace, the
/// phone's back key) or a pause request (P), the first row of a table whose screen or pop-up is
/// shown says which button stands for it, and that button gets the very click a tap would give
/// it (eng::UiModule::click), so its sound, tweens and rules follow. A row whose button cannot be
/// tapped right now (covered by a dialog, still fading in, not yet shown) answers nothing: the key
/// is spent, nothing under the pop-up is pressed.
///
/// Back: a desktop dialog's "Close" or "Not now"; a pop-up's "No" or close; the pause panel's
/// resume; a play's pause button; a screen's back or home button. On the title back does nothing:
/// there is no screen before it, and the window's own close button quits. P pauses a play and
/// resumes it from the pause panel, and does nothing elsewhere.
///
/// Lives on the object of the long-lived MainManager, so every scene has it.
class ScreenKeys : public eng::Component {
public:
    void onUpdate() override;

    /// The button that back (or pause, when `pause`) presses in the scenes as they are now; empty
    /// when the key does nothing here. For tests and the log.
    std::string Target(bool pause) const;
};

}  // namespace st
