#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace eng {

/// A sound: interleaved 16-bit samples, mono or stereo. Loaded from ".wav" and ".ogg" files
/// ("Audio/SE/SE_Tap"): loading reads the header only, the samples are decoded whole the first
/// time they are asked for (a back end that plays them), so a run without sound decodes nothing
/// and a clip costs its PCM size in memory once played. Main thread only.
class AudioClip : public Asset {
public:
    /// `channels` is 1 or 2 and `sampleRate` positive; `samples` holds whole frames.
    AudioClip(std::vector<std::int16_t> samples, int channels, int sampleRate);
    bool keptOnceRead() const override { return true; }

    /// A clip of a file libsndfile can read, its header checked now. Null with `error` naming
    /// `name` if it cannot be read, or if the sound is empty or has more than two channels.
    static std::shared_ptr<AudioClip> decode(const std::filesystem::path& file, const std::string& name,
                                             std::string& error);

    /// The samples, decoded on the first call. A file that fails to decode then is logged once
    /// and gives what could be read (possibly nothing).
    const std::vector<std::int16_t>& samples() const;
    /// Whether the samples are in memory.
    bool isDecoded() const { return decoded_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frameCount() const { return frames_; }
    /// Seconds at pitch 1.
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }

private:
    AudioClip(std::filesystem::path file, std::string name, int channels, int sampleRate,
              std::int64_t frames);
    void decodeNow() const;

    mutable std::vector<std::int16_t> samples_;
    mutable bool decoded_ = true;
    std::filesystem::path source_;  // read when first asked for
    std::string name_;              // for messages
    int channels_;
    int sampleRate_;
    std::int64_t frames_;
};

}  // namespace eng
