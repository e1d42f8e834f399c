/*
 * Two small filters that carry their state from sample to sample, so an instance belongs to one
 * signal and must be fed in order. Setting the cutoff changes the coefficients and leaves the
 * state alone, so it can move mid-note.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "tools/synth/sound.h"

namespace synth {

class OnePole {
public:
    explicit OnePole(double cutoff = 1000) { setCutoff(cutoff); }
    void setCutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz / kRate)); }
    float lowpass(float x) { return y_ += a_ * (x - y_); }
    // Advances the same state as lowpass, so call one or the other per sample, not both.
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1;
    float y_ = 0;
};

/// State-variable filter (trapezoidal), stable while its cutoff moves every sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };

    Svf(double cutoff = 1000, double q = 0.707) { set(cutoff, q); }

    void set(double cutoff, double q) {
        // The clamp stays below half the sample rate, where the tangent runs off to infinity.
        double g = std::tan(kPi * std::clamp(cutoff, 10.0, 0.45 * kRate) / kRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    Out run(float x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
    }

    // Each of these steps the filter once; to use several outputs of one sample, call run.
    float low(float x) { return run(x).low; }
    float band(float x) { return run(x).band; }
    float high(float x) { return run(x).high; }

private:
    double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

}  // namespace synth
