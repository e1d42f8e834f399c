#pragma once

#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace eng {

/// Sound through OpenAL Soft: one source per voice, one buffer per clip (made when a clip is
/// first set, freed once no voice and nobody else holds the clip). Owns the process's current
/// OpenAL context, so only one is open at a time.
class OpenALBackend : public AudioBackend {
public:
    /// Opens `device` (null: the default device). Null with `error` set if it cannot be opened.
    static std::unique_ptr<OpenALBackend> open(const char* device, std::string& error);
    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    std::string name() const override { return deviceName_; }

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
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

    void setListenerGain(float gain) override;
    float listenerGain() const override { return listenerGain_; }

    /// The device mixes on its own; this frees buffers of clips nobody holds any more.
    void advance(double realSeconds) override;

    std::size_t bufferCount() const { return buffers_.size(); }

private:
    OpenALBackend(ALCdevice* device, ALCcontext* context, std::string name);
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    const Voice* find(VoiceId voice) const;
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void check(const char* what) const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    std::map<VoiceId, Voice> voices_;
    // Keyed by the clip's control block, so a freed clip's address reused by a new one never
    // finds the old buffer.
    std::map<std::weak_ptr<const AudioClip>, unsigned, std::owner_less<>> buffers_;
    VoiceId next_ = 1;
    float listenerGain_ = 1;
};

}  // namespace eng
