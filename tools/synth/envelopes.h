#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

/// Attack, decay, sustain, release. Decay and release are exponential but reach exactly zero at
/// the end of the tail, so a note never ends on a click.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    double tail() const { return 4.0 * release; }
    double length(double gate) const { return gate + tail(); }

    double held(double t) const {
        if (t < attack) return t / attack;
        return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    }

    double at(double t, double gate) const {
        if (t < 0) return 0;
        if (t < gate) return held(t);
        double r = t - gate;
        if (r >= tail()) return 0;
        return held(gate) * std::exp(-r / release) * (1.0 - r / tail());
    }

    /// The whole envelope, exact every 16 samples and straight between: ear-identical, far cheaper.
    std::vector<float> render(double gate, std::size_t frames, int rate) const {
        std::vector<float> out(frames, 0.0f);
        constexpr std::size_t kStep = 16;
        for (std::size_t i = 0; i < frames; i += kStep) {
            double a = at(static_cast<double>(i) / rate, gate);
            double b = at(static_cast<double>(i + kStep) / rate, gate);
            for (std::size_t j = 0; j < kStep && i + j < frames; j++)
                out[i + j] = static_cast<float>(a + (b - a) * static_cast<double>(j) / kStep);
        }
        return out;
    }
};

/// A hit: a short linear rise, then an exponential fall.
inline double percussive(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// 0 before `start`, 1 after `start + length`, a raised cosine between.
inline double smoothStep(double t, double start, double length) {
    double x = std::clamp((t - start) / length, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(3.14159265358979323846 * x);
}

}  // namespace synth
