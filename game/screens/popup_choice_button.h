#pragma once

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/click_receiver.h"

namespace st {

class PopupChoice;

/// A button of a reward pop-up: a click on its object is passed to the pop-up as the choice it
/// stands for. Not a ButtonAssistant, since the pop-up's handlers play the button sound.
class PopupChoiceButton : public ClickReceiver {
public:
    enum class Choice { Yes = 0, No = 1, Get = 2 };

    Choice _choice = Choice::Yes;
    /// The object of the pop-up component; empty: the nearest one from this object upwards.
    eng::Ref<eng::SceneObject> _popup;

    static void reflect(eng::FieldBinder<PopupChoiceButton>& f) {
        f.field("_choice", &PopupChoiceButton::_choice).field("_popup", &PopupChoiceButton::_popup);
    }

    void OnClick() override;
    /// The pop-up this button reports to, or null.
    PopupChoice* Popup() const;
};

}  // namespace st
