/*
 * Keeps a source's clip and settings and mirrors them to a back end voice once there is one. Until
 * the first successful play() voice_ is 0, so setters only store their value and stop, pause and
 * the queries do nothing or report a stopped source. play() acquires the voice from AudioModule
 * and hands over the stored settings; later setters reach it directly, and onDestroyed gives it
 * back.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

AudioBackend* AudioSource::backend() const {
    if (!voice_) return nullptr;
    AudioModule* module = engine().module<AudioModule>();
    return module ? &module->backend() : nullptr;
}

VoiceState AudioSource::state() const {
    AudioBackend* b = backend();
    return b ? b->state(voice_) : VoiceState::Stopped;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again returns early, because passing it on would stop the voice.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (AudioBackend* b = backend()) b->setClip(voice_, clip_);
}

void AudioSource::setVolume(float volume) {
    // The clamped value is what gets stored, so after setVolume(1.5) volume() returns 1.
    volume_ = AudioBackend::clampVolume(volume);
    if (AudioBackend* b = backend()) b->setVolume(voice_, volume_);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = AudioBackend::clampPitch(pitch);
    if (AudioBackend* b = backend()) b->setPitch(voice_, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioBackend* b = backend()) b->setLoop(voice_, loop_);
}

void AudioSource::play() {
    // A voice started now would be stopped again by the module's next onLateFrame.
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on '" + object().path() + "': cannot play while inactive or disabled");
        return;
    }
    if (!clip_) {
        Log::warning("AudioSource on '" + object().path() + "': no clip to play");
        return;
    }
    AudioModule* module = engine().module<AudioModule>();
    if (!module) return;
    AudioBackend& b = module->backend();
    if (!voice_) {
        voice_ = module->acquireVoice(*this);
        // voice_ stays 0 here, so a later play() tries again.
        if (!voice_) {
            Log::warning("AudioSource on '" + object().path() + "': the audio device has no voice left");
            return;
        }
        // A new voice has no clip and default settings, so everything set so far is copied once,
        // before it starts.
        b.setClip(voice_, clip_);
        b.setVolume(voice_, volume_);
        b.setPitch(voice_, pitch_);
        b.setLoop(voice_, loop_);
    }
    b.play(voice_);
}

void AudioSource::stop() {
    if (AudioBackend* b = backend()) b->stop(voice_);
}

void AudioSource::pause() {
    if (AudioBackend* b = backend()) b->pause(voice_);
}

void AudioSource::unPause() {
    if (AudioBackend* b = backend()) b->resume(voice_);
}

bool AudioSource::isPlaying() const { return state() == VoiceState::Playing; }

bool AudioSource::isPaused() const { return state() == VoiceState::Paused; }

double AudioSource::time() const {
    AudioBackend* b = backend();
    return b ? b->position(voice_) : 0;
}

void AudioSource::onCreated() {
    // Goes through the same checks as any play(), so a missing clip gives a warning here too.
    if (playOnAwake) play();
}

void AudioSource::onDestroyed() {
    if (!voice_) return;
    if (AudioModule* module = engine().module<AudioModule>()) module->releaseVoice(voice_);
    // With voice_ back at 0, later calls cannot reach a voice that was already released.
    voice_ = 0;
}

void AudioSource::describe(nlohmann::json& out) const {
    VoiceState s = state();
    out["state"] = s == VoiceState::Playing ? "playing" : s == VoiceState::Paused ? "paused" : "stopped";
    out["time"] = time();
}

}  // namespace eng
