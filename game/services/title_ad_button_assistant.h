#pragma once

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The title screen's wall-ad button. It is kept hidden, and the more-apps button it is linked to
/// takes the middle of the row in its place.
class TitleAdButtonAssistant : public ButtonAssistant {
public:
    eng::Ref<eng::SceneObject> _houseAdButton;

    static void reflect(eng::FieldBinder<TitleAdButtonAssistant>& f) {
        f.field("_houseAdButton", &TitleAdButtonAssistant::_houseAdButton);
    }

    void onCreated() override;
    void OnClick() override;
};

}  // namespace st
