/*
 * Simulates playback with arithmetic alone: each voice is a record in a map, and advance() moves
 * the playing ones along by the time it is given. Controls look the voice up through find() and
 * ignore an unknown id, while the getters answer such an id with stopped, zero, false or null. A
 * voice is Playing only while it has a clip, which advance() relies on.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

namespace eng {

VoiceId NullAudioBackend::createVoice() {
    VoiceId id = next_++;
    voices_.emplace(id, Voice{});
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = find(voice)) {
        // Stopping first keeps a null clip from ending up on a playing voice, where advance()
        // would dereference it.
        stop(voice);
        v->clip = std::move(clip);
    }
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    if (Voice* v = find(voice)) v->volume = clampVolume(volume);
}

void NullAudioBackend::setPitch(VoiceId voice, float pitch) {
    if (Voice* v = find(voice)) v->pitch = clampPitch(pitch);
}

void NullAudioBackend::setLoop(VoiceId voice, bool loop) {
    if (Voice* v = find(voice)) v->loop = loop;
}

void NullAudioBackend::play(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    v->position = 0;
    v->state = v->clip ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioBackend::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

void NullAudioBackend::pause(VoiceId voice) {
    if (Voice* v = find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::resume(VoiceId voice) {
    if (Voice* v = find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

VoiceState NullAudioBackend::state(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::position(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->position : 0;
}

void NullAudioBackend::advance(double realSeconds) {
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (!(realSeconds > 0)) return;
    for (auto& [id, v] : voices_) {
        if (v.state != VoiceState::Playing) continue;
        double length = v.clip->length();
        v.position += realSeconds * v.pitch;
        if (v.position < length) continue;
        // The length test keeps an empty looping clip away from fmod, which would give NaN for a
        // zero length; such a clip stops instead.
        if (v.loop && length > 0) {
            // Keeps the overshoot so loops don't drift: with a 2 s clip at 1.5 s, a step of 1 s at
            // pitch 1 reaches 2.5 and wraps to 0.5.
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0;
        }
    }
}

float NullAudioBackend::volume(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->volume : 0;
}

float NullAudioBackend::pitch(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->pitch : 0;
}

bool NullAudioBackend::loop(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->loop;
}

std::shared_ptr<const AudioClip> NullAudioBackend::clip(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->clip : nullptr;
}

}  // namespace eng
