#pragma once

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"
#include "game/frame/button_assistant.h"

namespace st {

/// One of the two mute buttons of a screen; each names the other, and exactly one is shown. The one
/// with `_isMute` set stands for the muted state and chooses which shows when the screen starts.
class SoundButtonAssistant : public ButtonAssistant {
public:
    bool _isMute = false;
    eng::Ref<eng::SceneObject> _otherButton;

    static void reflect(eng::FieldBinder<SoundButtonAssistant>& f) {
        f.field("_isMute", &SoundButtonAssistant::_isMute)
            .field("_otherButton", &SoundButtonAssistant::_otherButton);
    }

    void onStart() override;
    /// The button sound comes first, so it is heard only when going from sound to silence.
    void OnClick() override;

    eng::Sprite* sprite() const { return _sprite.get(); }

private:
    eng::Ref<eng::Sprite> _sprite;
};

}  // namespace st
