#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

/// One or two channels of equal length.
struct Clip {
    std::vector<Mono> channels;
    std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

struct Stereo {
    Mono left, right;
    explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    void add(const Stereo& other, float gain) {
        for (std::size_t i = 0; i < left.size() && i < other.left.size(); i++) {
            left[i] += gain * other.left[i];
            right[i] += gain * other.right[i];
        }
    }
};

inline std::size_t framesOf(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

inline double secondsOf(std::size_t frame) { return static_cast<double>(frame) / kRate; }

/// Adds `src` into `dst` from frame `at`; what falls past the end is dropped.
inline void mixInto(Mono& dst, const Mono& src, long at, float gain) {
    for (std::size_t i = 0; i < src.size(); i++) {
        long j = at + static_cast<long>(i);
        if (j < 0) continue;
        if (j >= static_cast<long>(dst.size())) break;
        dst[static_cast<std::size_t>(j)] += gain * src[i];
    }
}

/// Adds `src` into a loop from frame `at`; what falls past the end sounds again at the start.
inline void mixWrapped(Stereo& dst, const Mono& src, long at, float gain, float pan) {
    long n = static_cast<long>(dst.frames());
    if (n == 0) return;
    // Equal-power pan: -1 left, 0 centre, 1 right.
    double angle = (pan + 1.0) * kPi / 4.0;
    float gl = gain * static_cast<float>(std::cos(angle) * std::sqrt(2.0));
    float gr = gain * static_cast<float>(std::sin(angle) * std::sqrt(2.0));
    long j = ((at % n) + n) % n;
    for (std::size_t i = 0; i < src.size(); i++) {
        dst.left[static_cast<std::size_t>(j)] += gl * src[i];
        dst.right[static_cast<std::size_t>(j)] += gr * src[i];
        if (++j == n) j = 0;
    }
}

/// Brings the last `seconds` down to zero along a raised cosine.
inline void fadeTail(Mono& m, double seconds) {
    std::size_t n = std::min(m.size(), framesOf(seconds));
    for (std::size_t i = 0; i < n; i++) {
        double x = static_cast<double>(i + 1) / static_cast<double>(n);
        m[m.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    }
}

inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double gainToDb(double gain) { return gain > 0 ? 20.0 * std::log10(gain) : -200.0; }

}  // namespace synth
