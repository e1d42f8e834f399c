#pragma once

#include "engine/assets/registry.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "game/frame/click_receiver.h"

namespace st {

/// Base of the game's buttons: a click plays "SE_Button", then raises onClick; a subclass acts after
/// calling the base. Works on an object without a kit Button too (a ButtonCollider, a picture that
/// takes clicks).
class ButtonAssistant : public ClickReceiver {
public:
    /// Raised on every click, after the button sound. Starts with one empty handler.
    eng::Event<> onClick = eng::Event<>::withEmptyHandler();

    /// Looks up the kit button of the object. Subclasses that override it call the base first.
    void onCreated() override;
    void OnClick() override;

    eng::Button* button() const { return _button.get(); }

protected:
    eng::Ref<eng::Button> _button;
};

}  // namespace st
