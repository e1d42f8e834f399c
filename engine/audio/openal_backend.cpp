/*
 * Maps voices to OpenAL sources and clips to shared buffers, leaving mixing and timing to the
 * device. open() makes the device and context current before the object exists, since nearly every
 * later call acts on the current context. setClip() gets its buffer from bufferFor() and keeps the
 * clip alive in the voice; advance() later deletes buffers whose clips have expired. Playback
 * state is not stored here but asked of the source each time.
 */
#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/log.h"

namespace eng {

std::unique_ptr<OpenALBackend> OpenALBackend::open(const char* device, std::string& error) {
    ALCdevice* dev = alcOpenDevice(device);
    if (!dev) {
        error = "cannot open the audio device ";
        error += device ? "'" + std::string(device) + "'" : std::string("(default)");
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // Either step can fail, so the context is destroyed only if it was made, and before its device
    // is closed.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        error = "cannot start audio on the device (ALC error " + std::to_string(alcGetError(dev)) + ")";
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(dev, ctx, name ? name : "OpenAL"));
}

OpenALBackend::OpenALBackend(ALCdevice* device, ALCcontext* context, std::string name)
    : device_(device), context_(context), deviceName_(std::move(name)) {
    // Drops any error left from before, so the first check doesn't report it as its own.
    alGetError();
}

OpenALBackend::~OpenALBackend() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context must stay current until both are gone, and the device closes last.
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenALBackend::check(const char* what) const {
    if (ALenum e = alGetError(); e != AL_NO_ERROR)
        Log::warning(std::string("audio: ") + what + " failed (" + alGetString(e) + ")");
}

const OpenALBackend::Voice* OpenALBackend::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId OpenALBackend::createVoice() {
    ALuint source = 0;
    // OpenAL holds an error until it is read; clearing it here keeps an older failure from looking
    // like a lack of sources.
    alGetError();
    alGenSources(1, &source);
    // Ids start at 1, so 0 matches no voice and later calls with it do nothing.
    if (alGetError() != AL_NO_ERROR) return 0;  // the device has no more sources
    // Every sound is heard as is, wherever its object stands.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    check("setting up a source");
    VoiceId id = next_++;
    voices_[id].source = source;
    return id;
}

void OpenALBackend::destroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    check("deleting a source");
    voices_.erase(it);
}

// Returns the clip's buffer, uploading the samples on first use. A failed upload gives 0 and isn't
// remembered, so setting the clip again tries again.
unsigned OpenALBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& s = clip->samples();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 static_cast<ALsizei>(s.size() * sizeof(s[0])), clip->sampleRate());
    if (ALenum e = alGetError(); e != AL_NO_ERROR) {
        Log::warning("audio: cannot upload clip '" + clip->path() + "' (" + alGetString(e) + ")");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip] = buffer;
    return buffer;
}

void OpenALBackend::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    alSourceRewind(v.source);  // a buffer can only be swapped on a source that is not playing
    unsigned buffer = clip ? bufferFor(clip) : 0;
    // Buffer 0 detaches whatever the source had, which covers both a null clip and a failed
    // upload.
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    check("setting a clip");
    // This reference keeps the buffer's weak key from expiring while the source uses it. After a
    // failed upload the voice holds no clip, so play() ignores it.
    v.clip = buffer ? std::move(clip) : nullptr;
}

void OpenALBackend::setVolume(VoiceId voice, float volume) {
    if (const Voice* v = find(voice)) alSourcef(v->source, AL_GAIN, clampVolume(volume));
}

void OpenALBackend::setPitch(VoiceId voice, float pitch) {
    if (const Voice* v = find(voice)) alSourcef(v->source, AL_PITCH, clampPitch(pitch));
}

void OpenALBackend::setLoop(VoiceId voice, bool loop) {
    if (const Voice* v = find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALBackend::play(VoiceId voice) {
    const Voice* v = find(voice);
    if (!v || !v->clip) return;
    // Without the rewind, a paused source would continue from its offset instead of starting over.
    alSourceRewind(v->source);
    alSourcePlay(v->source);
    check("playing a source");
}

void OpenALBackend::stop(VoiceId voice) {
    // Rewind rather than stop: a stopped source would still report its last offset.
    if (const Voice* v = find(voice)) alSourceRewind(v->source);
}

void OpenALBackend::pause(VoiceId voice) {
    // An unknown voice reads as Stopped, so find() can't return null once the state has matched.
    if (state(voice) == VoiceState::Playing) alSourcePause(find(voice)->source);
}

void OpenALBackend::resume(VoiceId voice) {
    // alSourcePlay on a paused source continues where it was.
    if (state(voice) == VoiceState::Paused) alSourcePlay(find(voice)->source);
}

VoiceState OpenALBackend::state(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return VoiceState::Stopped;
    ALint s = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &s);
    // A source that was never played or has been rewound is in AL_INITIAL, which counts as Stopped
    // here.
    return s == AL_PLAYING ? VoiceState::Playing : s == AL_PAUSED ? VoiceState::Paused : VoiceState::Stopped;
}

double OpenALBackend::position(VoiceId voice) const {
    if (state(voice) == VoiceState::Stopped) return 0;
    ALfloat seconds = 0;
    alGetSourcef(find(voice)->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALBackend::setListenerGain(float gain) {
    listenerGain_ = clampVolume(gain);
    alListenerf(AL_GAIN, listenerGain_);
}

void OpenALBackend::advance(double realSeconds) {
    (void)realSeconds;
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Voices hold their clips strongly, so an expired key means no voice still plays from this
        // buffer.
        if (it->first.expired()) {
            alDeleteBuffers(1, &it->second);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
