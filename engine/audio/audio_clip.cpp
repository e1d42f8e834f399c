/*
 * Holds sound as 16-bit samples, either handed over ready or decoded from a file on demand.
 * decode() opens the file just to check its header and builds a clip with decoded_ false; the
 * first samples() call then runs decodeNow(), which opens the file again and fills samples_. Both
 * are mutable because this happens behind a const call.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

// The division needs a channel count other than 0; decoded_ keeps its default of true, so no file
// is ever opened for such a clip.
AudioClip::AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<std::int64_t>(samples_.size()) / channels) {}

AudioClip::AudioClip(std::filesystem::path file, std::string name, int channels, int sampleRate,
                     std::int64_t frames)
    : decoded_(false),
      source_(std::move(file)),
      name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(frames) {}

std::shared_ptr<AudioClip> AudioClip::decode(const std::filesystem::path& file, const std::string& name,
                                             std::string& error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        error = name + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    sf_close(sf);
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        error = name + ": has " + std::to_string(info.channels) +
                " channels; only mono and stereo sounds are played";
        return nullptr;
    }
    if (info.frames <= 0) {
        error = name + ": holds no sound";
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<AudioClip>(new AudioClip(file, name, info.channels, info.samplerate, info.frames));
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (!decoded_) decodeNow();
    return samples_;
}

void AudioClip::decodeNow() const {
    // Set before anything can fail, so a bad file is tried and logged once and later calls return
    // what is there.
    decoded_ = true;
    SF_INFO info{};
    SNDFILE* sf = sf_open(source_.c_str(), SFM_READ, &info);
    // The buffer is sized from the channel count read by decode(), so a file that has since
    // changed its layout must not be read into it.
    if (!sf || info.channels != channels_) {
        Log::error(name_ + ": cannot decode the sound (" + (sf ? "the file changed" : sf_strerror(nullptr)) +
                   ")");
        if (sf) sf_close(sf);
        return;
    }
    const std::size_t total = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
    samples_.resize(total);
    sf_count_t got = 0;
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
        // 16-bit files are what the clip holds: straight into place.
        got = sf_readf_short(sf, samples_.data(), frames_);
    } else {
        // Read as normalised floats and scale back, a block at a time (Vorbis decodes to floats
        // anyway). Adding 1.5 * 2^23 rounds to the nearest integer, ties to even, as lrint does.
        constexpr sf_count_t kBlock = 16384;
        std::vector<float> block(static_cast<std::size_t>(kBlock) * channels_);
        while (got < frames_) {
            sf_count_t n = sf_readf_float(sf, block.data(), std::min(kBlock, frames_ - got));
            if (n <= 0) break;
            std::int16_t* out = samples_.data() + static_cast<std::size_t>(got) * channels_;
            for (std::size_t i = 0, count = static_cast<std::size_t>(n) * channels_; i < count; i++) {
                float v = block[i] * 32768.0f;
                // Full scale 1.0 becomes 32768, one too many for 16 bits, and is clamped to 32767.
                // NaN fails v == v and becomes 0, as converting it to int would be undefined.
                v = v == v ? std::clamp(v, -32768.0f, 32767.0f) : 0.0f;
                // The clamped range keeps the sum between 2^23 and 2^24, where floats are exactly
                // 1 apart: 2.5 gives 12582914 and so 2.
                out[i] = static_cast<std::int16_t>(static_cast<int>(v + 12582912.0f) - 12582912);
            }
            got += n;
        }
    }
    int readError = sf_error(sf);
    // The message is copied while the handle is still open.
    std::string readMessage = readError ? sf_strerror(sf) : "";
    sf_close(sf);
    // Drops the unread tail. frames_ keeps the header's count, so samples() can hold less than
    // frameCount() suggests.
    if (got < frames_) samples_.resize(static_cast<std::size_t>(std::max<sf_count_t>(got, 0)) * channels_);
    if (readError || got < frames_)
        Log::error(name_ + ": cannot decode the sound (" +
                   (readError ? readMessage : "it ends after " + std::to_string(got) + " frames") + ")");
}

}  // namespace eng
