#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/sound.h"

namespace synth {

/// A subtractive voice: a mix of basic waves through a low-pass filter that opens on each note.
struct Voice {
    float pulse = 0, saw = 0, triangle = 0, sine = 0, noise = 0;
    double duty = 0.5;
    double detuneCents = 0;  // a second pulse/saw this far above, for width
    Adsr amp;
    double cutoff = 12000, cutoffEnv = 0, cutoffDecay = 0.2, q = 0.707;
    double vibratoCents = 0, vibratoRate = 5.5, vibratoDelay = 0.25;
    double scoopCents = 0, scoopTime = 0.04;  // starts this far off pitch and slides in
};

inline Mono play(const Voice& v, double hz, double gate, float velocity, std::uint32_t seed = 1) {
    Mono out(framesOf(v.amp.length(gate)), 0.0f);
    Oscillator p1, p2(0.37), w1, w2(0.61), tri, sine;
    Noise noise(seed);
    Svf filter;
    double detune = std::pow(2.0, v.detuneCents / 1200.0);
    bool wide = v.detuneCents != 0;
    double f = hz;
    auto env = v.amp.render(gate, out.size(), kRate);
    for (std::size_t i = 0; i < out.size(); i++) {
        double time = secondsOf(i);
        // Pitch and filter move slowly; updating them every 32 samples keeps long notes cheap.
        if (i % 32 == 0) {
            double cents = v.scoopCents * std::exp(-time / v.scoopTime);
            if (v.vibratoCents > 0)
                cents += v.vibratoCents * smoothStep(time, v.vibratoDelay, 0.3) *
                         std::sin(2 * kPi * v.vibratoRate * time);
            f = hz * std::pow(2.0, cents / 1200.0);
            double fc =
                v.cutoff * (0.7 + 0.3 * velocity) + v.cutoffEnv * velocity * std::exp(-time / v.cutoffDecay);
            filter.set(std::min(fc, 18000.0), v.q);
        }
        float x = 0;
        if (v.pulse != 0) x += v.pulse * (p1.pulse(f, v.duty) + (wide ? p2.pulse(f * detune, v.duty) : 0));
        if (v.saw != 0) x += v.saw * (w1.saw(f) + (wide ? w2.saw(f * detune) : 0));
        if (v.triangle != 0) x += v.triangle * tri.triangle(f);
        if (v.sine != 0) x += v.sine * sine.sine(f);
        if (v.noise != 0) x += v.noise * noise.next();
        out[i] = velocity * env[i] * filter.low(x);
    }
    return out;
}

/// Frequency modulation: one sine bending another. `ratio` sets the overtones, `index` how strong.
struct FmVoice {
    double ratio = 1, index = 1, indexDecay = 0.5, indexFloor = 0.1;
    double tineRatio = 0, tineLevel = 0, tineDecay = 0.02;  // a short bright partial on the attack
    Adsr amp{0.002, 0.8, 0.3, 0.3};
};

inline Mono play(const FmVoice& v, double hz, double gate, float velocity) {
    Mono out(framesOf(v.amp.length(gate)), 0.0f);
    auto env = v.amp.render(gate, out.size(), kRate);
    double index = 0, tine = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        if (i % 16 == 0) {
            index = velocity * (v.indexFloor + (v.index - v.indexFloor) * std::exp(-t / v.indexDecay));
            tine = v.tineLevel * std::exp(-t / v.tineDecay);
        }
        double x = sine01(hz * t + index / (2 * kPi) * sine01(hz * v.ratio * t));
        if (tine > 1e-5) x += tine * sine01(hz * v.tineRatio * t);
        out[i] = velocity * env[i] * static_cast<float>(x);
    }
    return out;
}

/// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned, damped delay line.
inline Mono pluck(double hz, double gate, float velocity, std::uint32_t seed, double ring = 0.6,
                  double brightness = 0.5) {
    double period = kRate / hz;
    // The two-tap average delays half a sample; an allpass supplies the fraction left over.
    auto whole = std::max<std::size_t>(static_cast<std::size_t>(std::floor(period - 0.6)), 2);
    double fraction = period - 0.5 - static_cast<double>(whole);
    double c = (1.0 - fraction) / (1.0 + fraction);
    Mono line(whole, 0.0f);
    Noise noise(seed);
    OnePole tone(800 + 9000 * brightness);
    float mean = 0;
    for (auto& s : line) mean += (s = tone.lowpass(noise.next()));
    mean /= static_cast<float>(line.size());
    for (auto& s : line) s -= mean;
    float loss = static_cast<float>(std::pow(10.0, -3.0 / (hz * ring)));
    Adsr env{0.001, 1.0, 1.0, 0.06};
    double length = std::min(gate, ring * 1.5);
    Mono out(framesOf(env.length(length)), 0.0f);
    std::size_t index = 0;
    float previous = 0, apIn = 0, apOut = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        float s = line[index];
        float average = 0.5f * (s + previous);
        previous = s;
        apOut = static_cast<float>(c * average + apIn - c * apOut);
        apIn = average;
        line[index] = loss * apOut;
        if (++index == line.size()) index = 0;
        out[i] = velocity * static_cast<float>(env.at(secondsOf(i), length)) * s;
    }
    return out;
}

/// Sine partials, each with its own decay: mallets, bells, glass.
struct Partial {
    double ratio, level, decay;
};

inline Mono struck(double hz, float velocity, const std::vector<Partial>& partials, double length,
                   double attack = 0.002) {
    Mono out(framesOf(length), 0.0f);
    std::size_t rise = std::max<std::size_t>(framesOf(attack), 1);
    for (const auto& p : partials) {
        if (hz * p.ratio > 0.45 * kRate) continue;
        // A rotating phasor and a multiplied decay: no sin or exp per sample.
        double w = 2 * kPi * hz * p.ratio / kRate, c = std::cos(w), s = std::sin(w);
        double x = 1, y = 0, env = p.level, fall = std::exp(-1.0 / (p.decay * kRate));
        for (std::size_t i = 0; i < out.size(); i++) {
            double a = i < rise ? static_cast<double>(i) / static_cast<double>(rise) : 1.0;
            out[i] += static_cast<float>(a * env * y);
            if (i >= rise) env *= fall;
            double nx = x * c - y * s;
            y = x * s + y * c;
            x = nx;
        }
    }
    for (float& v : out) v *= velocity;
    fadeTail(out, std::min(0.05, length * 0.25));
    return out;
}

/// Bars tuned 1:4:10, higher notes dying faster.
inline Mono marimba(double hz, float velocity) {
    double d = std::clamp(0.5 * 440.0 / hz, 0.12, 0.6);
    return struck(hz, velocity, {{1, 1.0, d}, {4, 0.22, d * 0.25}, {10, 0.05, d * 0.08}}, 4 * d);
}

/// Small steel bars: inharmonic partials that ring.
inline Mono glockenspiel(double hz, float velocity, double ring = 0.9) {
    return struck(
        hz, velocity,
        {{1, 1.0, ring}, {2.76, 0.45, ring * 0.35}, {5.40, 0.25, ring * 0.15}, {8.93, 0.12, ring * 0.07}},
        ring * 3, 0.001);
}

}  // namespace synth
