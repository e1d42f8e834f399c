#pragma once

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The resume button of a pause panel: undoes the pause steps and hides its panel.
class ResumeButtonAssistant : public ButtonAssistant {
public:
    /// The pause panel that holds this button.
    eng::Ref<eng::SceneObject> _canvas;

    static void reflect(eng::FieldBinder<ResumeButtonAssistant>& f) {
        f.field("_canvas", &ResumeButtonAssistant::_canvas);
    }

    void OnClick() override;
    void ChangeState(bool isPause);
};

}  // namespace st
