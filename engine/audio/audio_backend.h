#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

/// A voice of a back end; 0 is no voice.
using VoiceId = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

/// Where sound goes: voices that each play one clip, and a listener gain over all of them.
/// Voices are never spatialised. Main thread only. Calls with an unknown voice do nothing.
///
/// State rules, the same for every back end: play starts from the beginning (also when playing or
/// paused); a voice plays until it reaches the end of its clip (length / pitch seconds of real
/// time), unless it loops; pause keeps the position and resume continues from it (resume does
/// nothing unless paused, pause nothing unless playing); stop and a new clip go back to the
/// stopped state at position 0.
class AudioBackend {
public:
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;

    virtual ~AudioBackend() = default;

    /// For messages: "null" or the device's name.
    virtual std::string name() const = 0;

    /// A new stopped voice with no clip, volume 1, pitch 1, not looping; 0 when none is left.
    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    virtual std::size_t voiceCount() const = 0;

    /// Stops the voice. The voice keeps the clip alive.
    virtual void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    /// Clamped to 0..1.
    virtual void setVolume(VoiceId voice, float volume) = 0;
    /// Clamped to kMinPitch..kMaxPitch; 2 plays twice as fast, an octave up.
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;

    virtual void play(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;
    /// Seconds into the clip (at pitch 1); 0 when stopped.
    virtual double position(VoiceId voice) const = 0;

    /// Gain over every voice, clamped to 0..1.
    virtual void setListenerGain(float gain) = 0;
    virtual float listenerGain() const = 0;

    /// Once a frame with the real (unscaled) seconds that passed.
    virtual void advance(double realSeconds) = 0;

    static float clampVolume(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN gives 0
    static float clampPitch(float p) { return p > kMinPitch ? (p < kMaxPitch ? p : kMaxPitch) : kMinPitch; }
};

}  // namespace eng
