#pragma once

namespace st {

/// The choices of a reward pop-up, as its buttons (PopupChoiceButton) report them. A pop-up
/// implements those it offers; each plays the button sound itself.
class PopupChoice {
public:
    virtual ~PopupChoice() = default;
    virtual void OnYesClick();
    virtual void OnNoClick();
    virtual void OnGetClick();
};

}  // namespace st
