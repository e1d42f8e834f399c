/*
 * Passes a listener's volume to the back end as its gain: a volume set before creation is only
 * stored until onCreated applies it, and destruction restores 1.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"

namespace eng {

void AudioListener::apply(float gain) const {
    if (AudioModule* module = engine().module<AudioModule>()) module->backend().setListenerGain(gain);
}

void AudioListener::setVolume(float volume) {
    volume_ = AudioBackend::clampVolume(volume);
    if (isCreated()) apply(volume_);
}

void AudioListener::onCreated() { apply(volume_); }

void AudioListener::onDestroyed() { apply(1); }

}  // namespace eng
