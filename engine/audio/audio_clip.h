#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace eng {

/// A decoded sound: interleaved 16-bit samples, mono or stereo. Loaded from ".wav" and ".ogg"
/// files ("Audio/SE/SE_Tap"); decoded whole on load, so a clip costs its PCM size in memory.
class AudioClip : public Asset {
public:
    /// `channels` is 1 or 2 and `sampleRate` positive; `samples` holds whole frames.
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);

    /// Decodes a file libsndfile can read. Null with `error` naming `name` if it cannot, or if the
    /// sound is empty or has more than two channels.
    static std::shared_ptr<AudioClip> decode(const std::filesystem::path& file, const std::string& name,
                                             std::string& error);

    const std::vector<std::int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frameCount() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    /// Seconds at pitch 1.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }

private:
    std::vector<std::int16_t> samples_;
    int channels_;
    int sampleRate_;
};

}  // namespace eng
