#pragma once

#include <algorithm>
#include <cmath>

#include "tools/synth/filters.h"
#include "tools/synth/sound.h"

namespace synth {

/// Where a finished clip should sit. The peak bounds it; the loudness (the RMS of its loudest
/// window) is aimed at, so short hits and long swells sound alike in level.
struct Level {
    double peakDb;
    double loudnessDb;
    double windowSeconds;
};

// Music sits well under the effects so taps and fanfares read clearly over it.
inline constexpr Level kMusicLevel{-6.0, -20.0, 3.0};
inline constexpr Level kEffectLevel{-1.0, -13.0, 0.1};

inline double peakOf(const Clip& clip) {
    double peak = 0;
    for (const auto& ch : clip.channels)
        for (float s : ch) peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

/// RMS of the loudest window, all channels together.
inline double loudnessOf(const Clip& clip, double windowSeconds) {
    std::size_t n = clip.frames();
    if (n == 0) return 0;
    std::size_t window = std::clamp<std::size_t>(framesOf(windowSeconds), 1, n);
    std::vector<double> energy(n + 1, 0.0);
    for (std::size_t i = 0; i < n; i++) {
        double e = 0;
        for (const auto& ch : clip.channels) e += static_cast<double>(ch[i]) * ch[i];
        energy[i + 1] = energy[i] + e / static_cast<double>(clip.channels.size());
    }
    double best = 0;
    for (std::size_t i = 0; i + window <= n; i++) best = std::max(best, energy[i + window] - energy[i]);
    return std::sqrt(best / static_cast<double>(window));
}

inline void scale(Clip& clip, double gain) {
    for (auto& ch : clip.channels)
        for (float& s : ch) s = static_cast<float>(s * gain);
}

inline void removeMean(Clip& clip) {
    for (auto& ch : clip.channels) {
        double sum = 0;
        for (float s : ch) sum += s;
        float mean = static_cast<float>(sum / static_cast<double>(std::max<std::size_t>(ch.size(), 1)));
        for (float& s : ch) s -= mean;
    }
}

/// Takes out what mean a fade left behind without lifting the ends off zero: the correction is a
/// single slow swell, far below hearing.
inline void removeMeanKeepingEnds(Clip& clip) {
    for (auto& ch : clip.channels) {
        if (ch.size() < 2) continue;
        double sum = 0;
        for (float s : ch) sum += s;
        double mean = sum / static_cast<double>(ch.size());
        double n = static_cast<double>(ch.size() - 1);
        for (std::size_t i = 0; i < ch.size(); i++) {
            double w = std::sin(kPi * static_cast<double>(i) / n);
            ch[i] -= static_cast<float>(mean * 2.0 * w * w);
        }
    }
}

/// Raised-cosine fades at both ends.
inline void fadeEdges(Clip& clip, double in, double out) {
    for (auto& ch : clip.channels) {
        std::size_t n = std::min(ch.size(), framesOf(in));
        for (std::size_t i = 0; i < n; i++)
            ch[i] *= static_cast<float>(
                0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n)));
        fadeTail(ch, out);
    }
}

inline void normalise(Clip& clip, const Level& level) {
    double peak = peakOf(clip), loud = loudnessOf(clip, level.windowSeconds);
    if (peak <= 0 || loud <= 0) return;
    scale(clip, std::min(dbToGain(level.peakDb) / peak, dbToGain(level.loudnessDb) / loud));
}

/// A loop: already periodic, so only its mean goes; a cut or fade would break the seam.
inline void finishLoop(Clip& clip) {
    removeMean(clip);
    normalise(clip, kMusicLevel);
}

/// A one-shot: rumble below hearing filtered off, then short fades so it starts and ends at zero.
inline void finishEffect(Clip& clip) {
    for (auto& ch : clip.channels) {
        OnePole dc(20);
        for (float& s : ch) s = dc.highpass(s);
    }
    fadeEdges(clip, 0.002, 0.02);
    removeMeanKeepingEnds(clip);
    normalise(clip, kEffectLevel);
}

}  // namespace synth
