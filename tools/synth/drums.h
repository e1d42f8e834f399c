/*
 * Synthesises single drum hits, each rendered into a new buffer as sines or filtered noise
 * multiplied by decaying envelopes. Noise and filters are created inside each call, so hits share
 * no state, and the noise depends on the seed passed in. The buffers end after a few decay times,
 * before the exponentials reach zero, which is why each function fades the tail as its last step.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/sound.h"

namespace synth {

/// A round, soft kick: a sine falling quickly in pitch, with a little click for definition.
inline Mono kick(float velocity, std::uint32_t seed, double decay = 0.22) {
    Mono out(framesOf(decay * 4), 0.0f);
    Noise noise(seed);
    OnePole click(3000);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        double f = 50 + 120 * std::exp(-t / 0.03);
        // The phase is summed sample by sample because the pitch sweeps from 170 Hz towards 50 Hz;
        // putting a changing f into sin(2 * pi * f * t) would distort the sweep.
        phase += f / kRate;
        double body = std::sin(2 * kPi * phase) * percussive(t, 0.0015, decay);
        double tick = 0.3 * click.lowpass(noise.next()) * percussive(t, 0.0005, 0.004);
        // The tanh rounds the peaks; dividing by tanh(1.5) keeps an input of 1 at 1, while 0.5
        // becomes 0.70. Velocity is applied outside it, so it changes level and not tone.
        out[i] = velocity * static_cast<float>(std::tanh(1.5 * (body + tick)) / std::tanh(1.5));
    }
    fadeTail(out, 0.01);
    return out;
}

/// Tone and noise: the body rings briefly, the snares hiss longer.
inline Mono snare(float velocity, std::uint32_t seed, double decay = 0.12) {
    Mono out(framesOf(decay * 4), 0.0f);
    Noise noise(seed);
    Svf band(3200, 0.6);
    OnePole low(120);
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        // The body's 50 ms decay is fixed; `decay` stretches only the hiss and the buffer.
        double body = (0.6 * std::sin(2 * kPi * 185 * t) + 0.3 * std::sin(2 * kPi * 330 * t)) *
                      percussive(t, 0.001, 0.05);
        float n = noise.next();
        double hiss = band.band(low.highpass(n)) * percussive(t, 0.001, decay);
        out[i] = velocity * static_cast<float>(0.7 * body + 1.1 * hiss);
    }
    fadeTail(out, 0.01);
    return out;
}

/// Hands: three quick bursts and a short room.
inline Mono clap(float velocity, std::uint32_t seed) {
    Mono out(framesOf(0.35), 0.0f);
    Noise noise(seed);
    Svf band(1200, 1.1);
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        double env = 0;
        // percussive returns 0 for negative times, so the bursts enter at 0, 11 and 22 ms; with a
        // 5 ms decay each has dropped to about an eighth when the next begins.
        for (double start : {0.0, 0.011, 0.022}) env += 0.6 * percussive(t - start, 0.0005, 0.005);
        env += percussive(t - 0.03, 0.002, 0.08);
        out[i] = velocity * static_cast<float>(2.2 * env * band.band(noise.next()));
    }
    fadeTail(out, 0.01);
    return out;
}

/// Metal: high-passed noise; a short decay closes the hat, a long one opens it.
inline Mono hat(float velocity, std::uint32_t seed, double decay = 0.035) {
    // The extra 0.01 s matches the fade at the end, which therefore starts only after five full
    // decays.
    Mono out(framesOf(decay * 5 + 0.01), 0.0f);
    Noise noise(seed);
    Svf high(7000, 0.7);
    Svf soft(12000, 0.7);
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        out[i] =
            velocity * static_cast<float>(soft.low(high.high(noise.next())) * percussive(t, 0.0008, decay));
    }
    fadeTail(out, 0.01);
    return out;
}

/// Seeds in a tube: a soft swell of band-passed noise.
inline Mono shaker(float velocity, std::uint32_t seed) {
    Mono out(framesOf(0.12), 0.0f);
    Noise noise(seed);
    Svf band(6000, 1.4);
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        // The max holds the exponential at 1 during the 12 ms swell; without it that factor would
        // start at about 1.6.
        double env = smoothStep(t, 0, 0.012) * std::exp(-std::max(0.0, t - 0.012) / 0.025);
        out[i] = velocity * static_cast<float>(1.5 * env * band.band(noise.next()));
    }
    fadeTail(out, 0.01);
    return out;
}

/// A wooden knock for the side stick.
inline Mono rim(float velocity, std::uint32_t seed) {
    Mono out(framesOf(0.08), 0.0f);
    Noise noise(seed);
    Svf band(2500, 2.0);
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        double tone = std::sin(2 * kPi * 820 * t) * percussive(t, 0.0005, 0.018);
        double tap = band.band(noise.next()) * percussive(t, 0.0003, 0.004);
        out[i] = velocity * static_cast<float>(0.8 * tone + 0.8 * tap);
    }
    fadeTail(out, 0.01);
    return out;
}

}  // namespace synth
