#pragma once

#include <memory>

#include "engine/assets/registry.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioModule;

/// Plays one clip at a time. Its voice is made on the first play and released when the source is
/// destroyed. Without an audio module the source stays silent and never plays. A source whose
/// object goes inactive, or that is disabled, is stopped by the end of that frame; it does not
/// start again by itself.
class AudioSource : public Component {
public:
    /// Plays when the source is created (its object first active).
    bool playOnAwake = false;

    static void reflect(FieldBinder<AudioSource>& f) {
        f.property<std::shared_ptr<AudioClip>>(
             "clip", [](const AudioSource& s) { return s.clip(); },
             [](AudioSource& s, std::shared_ptr<AudioClip> c) { s.setClip(std::move(c)); })
            .property<float>(
                "volume", [](const AudioSource& s) { return s.volume(); },
                [](AudioSource& s, float v) { s.setVolume(v); })
            .property<float>(
                "pitch", [](const AudioSource& s) { return s.pitch(); },
                [](AudioSource& s, float v) { s.setPitch(v); })
            .property<bool>(
                "loop", [](const AudioSource& s) { return s.loop(); },
                [](AudioSource& s, bool v) { s.setLoop(v); })
            .field("playOnAwake", &AudioSource::playOnAwake);
    }

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// A different clip stops the source.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    /// Clamped to 0..1; applies at once, also while playing (fades).
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    /// Clamped to AudioBackend::kMinPitch..kMaxPitch.
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);

    /// From the start, also when playing or paused. Refused (with a warning) while the source is
    /// inactive, disabled or has no clip.
    void play();
    void stop();
    void pause();
    /// Continues a paused source where it stopped; nothing otherwise.
    void unPause();
    /// False while paused.
    bool isPlaying() const;
    bool isPaused() const;
    /// Seconds into the clip; 0 when stopped.
    double time() const;

    void onCreated() override;
    void onDestroyed() override;
    void describe(nlohmann::json& out) const override;

private:
    AudioBackend* backend() const;
    VoiceState state() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    VoiceId voice_ = 0;
};

}  // namespace eng
