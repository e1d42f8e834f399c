#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace eng {

class AudioSource;

/// Owns the audio back end and keeps it in step with the frame. Audio runs on real time: a
/// time scale of 0 does not pause sound.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);

    /// The runner's choice: the null back end when headless, otherwise the default device.
    static std::shared_ptr<AudioModule> forRun(bool headless);
    /// The OpenAL device `device` (null: the default one), or the null back end with a warning
    /// when it cannot be opened.
    static std::unique_ptr<AudioBackend> openDeviceOrNull(const char* device);

    AudioBackend& backend() const { return *backend_; }

    /// Stops the voices of sources that went inactive or were disabled, then advances the back
    /// end by the frame's unscaled time.
    void onLateFrame(Engine& engine) override;

    /// A voice for `source`, 0 when the back end has none left.
    VoiceId acquireVoice(AudioSource& source);
    void releaseVoice(VoiceId voice);

private:
    struct Watched {
        Ref<AudioSource> source;
        VoiceId voice;
    };
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Watched> watched_;
};

/// Registers the audio components and the loader of ".wav" and ".ogg" clips.
void registerAudioContent(Engine& engine);

}  // namespace eng
