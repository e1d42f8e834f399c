#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::decode(const std::filesystem::path& file, const std::string& name,
                                             std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        error = name + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(sf);
        error = name + ": has " + std::to_string(info.channels) +
                " channels; only mono and stereo sounds are played";
        return nullptr;
    }
    // Read as normalised floats and scale back: exact for 16-bit files, and the same path for
    // every other encoding (Vorbis decodes to floats anyway).
    std::vector<std::int16_t> samples;
    std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(sf, chunk.data(), 4096);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got * info.channels; i++) {
            long s = std::lrint(chunk[static_cast<std::size_t>(i)] * 32768.0f);
            samples.push_back(static_cast<std::int16_t>(std::clamp(s, -32768L, 32767L)));
        }
    }
    int readError = sf_error(sf);
    std::string readMessage = readError ? sf_strerror(sf) : "";
    sf_close(sf);
    if (readError) {
        error = name + ": cannot decode the sound (" + readMessage + ")";
        return nullptr;
    }
    if (samples.empty()) {
        error = name + ": holds no sound";
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(samples), info.channels, info.samplerate);
}

}  // namespace eng
