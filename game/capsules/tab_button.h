#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

class TabController;

/// A tab of the collection. While its tab is active the button is hidden and `_otherSide` (the
/// tab's lit picture) shows in its place.
class TabButton : public ButtonAssistant {
public:
    eng::Ref<eng::SceneObject> _otherSide;
    std::int32_t index = 0;
    eng::Ref<TabController> _controller;

    static void reflect(eng::FieldBinder<TabButton>& f) {
        f.field("_otherSide", &TabButton::_otherSide)
            .field("index", &TabButton::index)
            .field("_controller", &TabButton::_controller);
    }

    void OnClick() override;
    void SetEnabled(bool isEnabled);
};

}  // namespace st
