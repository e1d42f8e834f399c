#pragma once

#include <map>

#include "engine/audio/audio_backend.h"

namespace eng {

/// Plays nothing but keeps time like a device would, from advance(): headless runs and tests
/// see the same states and positions as with sound.
class NullAudioBackend : public AudioBackend {
public:
    std::string name() const override { return "null"; }

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override { voices_.erase(voice); }
    std::size_t voiceCount() const override { return voices_.size(); }

    void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLoop(VoiceId voice, bool loop) override;

    void play(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    VoiceState state(VoiceId voice) const override;
    double position(VoiceId voice) const override;

    void setListenerGain(float gain) override { listenerGain_ = clampVolume(gain); }
    float listenerGain() const override { return listenerGain_; }

    void advance(double realSeconds) override;

    // What a device would have been told, for tests and snapshots.
    float volume(VoiceId voice) const;
    float pitch(VoiceId voice) const;
    bool loop(VoiceId voice) const;
    std::shared_ptr<const AudioClip> clip(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        VoiceState state = VoiceState::Stopped;
        double position = 0;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float listenerGain_ = 1;
};

}  // namespace eng
