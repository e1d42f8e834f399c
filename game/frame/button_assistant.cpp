#include "game/frame/button_assistant.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_sound_player.h"

namespace st {

void ButtonAssistant::onCreated() { _button = object().getComponent<eng::Button>(); }

void ButtonAssistant::OnClick() {
    // Without the effect manager the click stays silent but still counts.
    if (ButtonSoundPlayer* sound = engine().findFirst<ButtonSoundPlayer>())
        sound->PlayButtonSound();
    else
        eng::Log::error("SEManager is nothing");
    onClick.raise();
}

}  // namespace st
