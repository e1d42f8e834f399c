#pragma once

#include "app/frame/button_assistant.h"

namespace st {

/// The title screen's help panel, which is its own close button: a tap hides it and brings back the
/// title's advertising layout, without a splash advertisement.
class TitleHelp : public ButtonAssistant {
public:
    void OnClick() override;
};

}  // namespace st
