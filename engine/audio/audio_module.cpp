/*
 * Chooses the audio back end, lends its voices to sources and registers the audio types with the
 * engine. Each voice handed out by acquireVoice is remembered in watched_ with a reference to its
 * source, until releaseVoice or onLateFrame drops it. That list lets the frame update silence
 * sources that may no longer play and reclaim the voices of those that are gone.
 */
#include "engine/audio/audio_module.h"

#include <algorithm>

#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace eng {

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // Keeps backend_ non-null, which backend() and onLateFrame rely on.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

std::shared_ptr<AudioModule> AudioModule::forRun(bool headless) {
    if (headless) return std::make_shared<AudioModule>(std::make_unique<NullAudioBackend>());
    return std::make_shared<AudioModule>(openDeviceOrNull(nullptr));
}

std::unique_ptr<AudioBackend> AudioModule::openDeviceOrNull(const char* device) {
    std::string error;
    if (auto openal = OpenALBackend::open(device, error)) {
        Log::info("audio: playing on '" + openal->name() + "'");
        return openal;
    }
    Log::warning("audio: " + error + "; the game runs without sound");
    return std::make_unique<NullAudioBackend>();
}

void AudioModule::onLateFrame(Engine& engine) {
    std::erase_if(watched_, [this](const Watched& w) {
        AudioSource* source = w.source.get();
        if (!source) {
            // The voice is destroyed directly because releaseVoice would change watched_ while
            // erase_if is walking it.
            backend_->destroyVoice(w.voice);  // freed without its destroyed hook
            return true;
        }
        // Paused voices are stopped too, so enabling the source again cannot resume them. The
        // entry stays, since the source keeps its voice for the next play.
        if (!source->isActiveAndEnabled() && backend_->state(w.voice) != VoiceState::Stopped)
            backend_->stop(w.voice);
        return false;
    });
    backend_->advance(engine.time().unscaledDeltaTime());
}

VoiceId AudioModule::acquireVoice(AudioSource& source) {
    VoiceId voice = backend_->createVoice();
    if (voice) watched_.push_back({&source, voice});
    return voice;
}

void AudioModule::releaseVoice(VoiceId voice) {
    // Without this, onLateFrame would go on using a voice that is destroyed here.
    std::erase_if(watched_, [voice](const Watched& w) { return w.voice == voice; });
    backend_->destroyVoice(voice);
}

namespace {

std::string nameBelowRoots(const Resources& resources, const std::filesystem::path& file) {
    for (const auto& root : resources.roots()) {
        auto rel = file.lexically_relative(root);
        // A file outside the root gives a path starting with "..", and one that cannot be related
        // to it gives an empty path. With root "content", "content/Audio/SE_Tap.wav" becomes
        // "Audio/SE_Tap.wav".
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.string();
}

}  // namespace

void registerAudioContent(Engine& engine) {
    ComponentRegistry::of(engine).add<AudioSource>("AudioSource");
    ComponentRegistry::of(engine).add<AudioListener>("AudioListener");
    Resources& resources = Resources::of(engine);
    // The roots are looked up at each load, so they may be set after this registration.
    auto decode = [&resources](const std::filesystem::path& file, std::string& error) {
        std::shared_ptr<Asset> clip = AudioClip::decode(file, nameBelowRoots(resources, file), error);
        return clip;
    };
    resources.registerLoader<AudioClip>({".wav", ".ogg"}, decode);
}

}  // namespace eng
