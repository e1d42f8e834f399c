#pragma once

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/data/codec/dotnet_date.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The more-apps button. Its "new" badge shows when the button has not been pressed for ten days or
/// more (a never-pressed button shows it); a press hides it and opens the maker's more-apps page.
class HouseAdButtonAssistant : public ButtonAssistant {
public:
    eng::Ref<eng::SceneObject> _newBadge;

    static void reflect(eng::FieldBinder<HouseAdButtonAssistant>& f) {
        f.field("_newBadge", &HouseAdButtonAssistant::_newBadge);
    }

    void onStart() override;
    void OnClick() override;

    /// Whether the whole days from `lastPressed` to `now` on the wall clock exceed 9.
    static bool ShowsNewBadge(const DotNetDate& lastPressed, const DotNetDate& now);
};

}  // namespace st
