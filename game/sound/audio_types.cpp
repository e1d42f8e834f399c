/*
 * Registers the mute button's component under the name "SoundButtonAssistant".
 */
#include "game/sound/audio_types.h"

#include "engine/assets/registry.h"
#include "game/sound/sound_button_assistant.h"

namespace st {

void registerAudioTypes(eng::ComponentRegistry& registry) {
    registry.add<SoundButtonAssistant>("SoundButtonAssistant");
}

}  // namespace st
