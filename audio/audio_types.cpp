/*
 * Registers the mute button only, since the audio managers are added by code in MainManager::Init.
 */
#include "audio/audio_types.h"

#include "audio/sound_button_assistant.h"
#include "engine/assets/registry.h"

namespace st {

void registerAudioTypes(eng::ComponentRegistry& registry) {
    registry.add<SoundButtonAssistant>("SoundButtonAssistant");
}

}  // namespace st
