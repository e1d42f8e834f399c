#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "tools/synth/sound.h"

namespace synth {

/// Deterministic white noise (xorshift32); every recipe seeds its own.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    std::uint32_t nextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [-1, 1).
    float next() { return static_cast<float>(nextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    float uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (next() + 1.0f); }

private:
    std::uint32_t state_;
};

/// sin(2 pi x) from a table: the per-sample sine is most of the cost of rendering otherwise.
inline float sine01(double x) {
    static constexpr int kSize = 4096;
    static const auto table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; i++)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2 * kPi * i / kSize));
        return t;
    }();
    double p = (x - std::floor(x)) * kSize;
    auto i = std::min(static_cast<std::size_t>(p), std::size_t{kSize - 1});  // x just below 0 rounds to 1
    float frac = static_cast<float>(p - static_cast<double>(i));
    return table[i] + frac * (table[i + 1] - table[i]);
}

/// Removes the step of a naive waveform at a wrap, which otherwise aliases loudly at high notes.
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// A phase running from 0 to 1; each call reads the wave and advances by one sample.
class Oscillator {
public:
    explicit Oscillator(double phase = 0) : phase_(phase) {}

    float sine(double hz) { return sine01(step(hz)); }

    /// Starts at zero, rising.
    float triangle(double hz) {
        double p = step(hz) + 0.25;
        p -= std::floor(p);
        return static_cast<float>(1.0 - 4.0 * std::fabs(p - 0.5));
    }

    float saw(double hz) {
        double dt = hz / kRate;
        double p = step(hz);
        return static_cast<float>(2.0 * p - 1.0 - polyBlep(p, dt));
    }

    /// Zero-mean pulse; `duty` is the high part of the period.
    float pulse(double hz, double duty) {
        double dt = hz / kRate;
        double p = step(hz);
        double q = p + 1.0 - duty;
        q -= std::floor(q);
        double v = (p < duty ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(q, dt);
        return static_cast<float>(v - (2.0 * duty - 1.0));
    }

    double phase() const { return phase_; }

private:
    double step(double hz) {
        double p = phase_;
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }

    double phase_;
};

}  // namespace synth
