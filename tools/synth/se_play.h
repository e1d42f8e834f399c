/*
 * Renders short one-shot sounds sample by sample and returns each as a one-channel clip. A
 * generator turns the sample index into seconds, sums a few tone and noise layers under their own
 * envelopes, and hands the finished buffer to mono(). Gliding tones add hz / kRate to a running
 * phase, so the pitch can move without a jump in the wave. Noise, filters and phases are locals
 * that start afresh in each call, with constant noise seeds. The layer weights set balance only;
 * finishEffect in mastering.h is what brings a one-shot to its final level.
 */
#pragma once

#include <cmath>

#include "tools/synth/drums.h"
#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/instruments.h"
#include "tools/synth/oscillators.h"

namespace synth {

inline Clip mono(Mono m) { return Clip{{std::move(m)}}; }

/// A block breaking: a falling pop, a crack of noise and a short woody knock.
inline Clip tapEffect() {
    Mono out(framesOf(0.12), 0.0f);
    Noise noise(0x7a9);
    Svf crack(3200, 1.2);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        // The pop starts at 350 + 650 = 1000 Hz and falls toward 350; after 12 ms it is near 589
        // Hz. Multiplying the falling frequency by t instead would bend the pitch further than
        // written.
        phase += (350 + 650 * std::exp(-t / 0.012)) / kRate;
        double pop = std::sin(2 * kPi * phase) * percussive(t, 0.0005, 0.022);
        double snap = crack.band(noise.next()) * percussive(t, 0.0003, 0.007);
        // Both partials hold a fixed pitch, so they can be computed straight from t without a
        // running phase.
        double wood =
            (std::sin(2 * kPi * 620 * t) + 0.4 * std::sin(2 * kPi * 1710 * t)) * percussive(t, 0.0005, 0.02);
        out[i] = static_cast<float>(0.9 * pop + 1.2 * snap + 0.35 * wood);
    }
    return mono(std::move(out));
}

/// Landing: a low, soft thud with a puff of air.
inline Clip boundEffect() {
    Mono out(framesOf(0.3), 0.0f);
    Noise noise(0xb0);
    OnePole puff(450);
    double phase = 0, squash = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        phase += (75 + 95 * std::exp(-t / 0.04)) / kRate;
        // The body glides from 340 toward 260 Hz at its own speed, so it needs a phase apart from
        // the thud's, which falls from 170 toward 75 Hz.
        squash += (260 + 80 * std::exp(-t / 0.02)) / kRate;
        double thud = std::sin(2 * kPi * phase) * percussive(t, 0.002, 0.08);
        double body = std::sin(2 * kPi * squash) * percussive(t, 0.002, 0.035);
        double air = puff.lowpass(noise.next()) * percussive(t, 0.003, 0.03);
        out[i] = static_cast<float>(thud + 0.25 * body + 1.5 * air);
    }
    return mono(std::move(out));
}

/// Landing with spring: a soft knock, then a tone bending up with a wobble.
inline Clip bound2Effect() {
    Mono out(framesOf(0.36), 0.0f);
    double phase = 0, knockPhase = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        double f = 210 + 230 * (1 - std::exp(-t / 0.05));
        // The wobble scales the frequency, so its 4% depth stays the same musical width while the
        // tone climbs from 210 toward 440 Hz.
        f *= 1 + 0.04 * std::sin(2 * kPi * 11 * t) * std::exp(-t / 0.15);
        phase += f / kRate;
        knockPhase += (120 + 60 * std::exp(-t / 0.02)) / kRate;
        // Doubling the shared phase gives a partial exactly an octave up that follows every bend.
        double boing =
            (std::sin(2 * kPi * phase) + 0.15 * std::sin(4 * kPi * phase)) * percussive(t, 0.006, 0.09);
        double knock = std::sin(2 * kPi * knockPhase) * percussive(t, 0.002, 0.04);
        out[i] = static_cast<float>(0.7 * boing + 0.6 * knock);
    }
    return mono(std::move(out));
}

/// A UI blip: a bright, quick sine pair with a tick.
inline Clip buttonEffect() {
    Mono out(framesOf(0.09), 0.0f);
    Noise noise(0xb7);
    Svf tick(5000, 1.0);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        // The minus sign makes this glide rise, from 1250 toward 1400 Hz.
        phase += (1400 - 150 * std::exp(-t / 0.006)) / kRate;
        double tone =
            (std::sin(2 * kPi * phase) + 0.3 * std::sin(4 * kPi * phase)) * percussive(t, 0.001, 0.022);
        double click = tick.band(noise.next()) * percussive(t, 0.0002, 0.002);
        out[i] = static_cast<float>(tone + 0.8 * click);
    }
    return mono(std::move(out));
}

/// A referee's whistle: a high tone rattled by the pea, with breath around it.
inline Clip whistleEffect() {
    Mono out(framesOf(0.8), 0.0f);
    Noise noise(0x3157);
    // The jitter has its own generator, so the wander and the breath do not take turns drawing
    // from one sequence.
    Noise jitter(0x42);
    Svf breath(2900, 6);
    OnePole wander(12);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        double drift = wander.lowpass(jitter.next());
        // Drift is added in cycles: a value of 0.1 shifts the 29 Hz rattle by 0.3 of a cycle,
        // which keeps the beat uneven.
        double rattle = std::sin(2 * kPi * (29 * t + 3 * drift));
        double f = 2850 + 70 * rattle + 40 * std::min(t / 0.05, 1.0);
        phase += f / kRate;
        // The closing ramp starts at 0.7 s and takes 0.09 s, so the tone is silent just before the
        // 0.8 s buffer ends.
        double env = smoothStep(t, 0, 0.025) * (1 - smoothStep(t, 0.7, 0.09));
        double tone = std::sin(2 * kPi * phase) + 0.12 * std::sin(4 * kPi * phase);
        // The same rattle moves pitch and loudness together; the gain swings between 0.3 and 1.0.
        double am = 0.65 + 0.35 * rattle;
        out[i] = static_cast<float>(env * (am * tone + 0.5 * breath.band(noise.next())));
    }
    return mono(std::move(out));
}

/// Falling off: four drooping muted-horn notes, the last one long and wavering.
inline Clip gameOverEffect() {
    Mono out(framesOf(1.6), 0.0f);
    struct Note {
        const char* name;
        double start, gate;
    };
    const Note notes[] = {{"G4", 0.0, 0.25}, {"F#4", 0.3, 0.25}, {"F4", 0.6, 0.25}, {"E4", 0.9, 0.5}};
    for (const auto& n : notes) {
        // Compares addresses, so the loop must bind by reference, and the index must follow if the
        // number of notes changes.
        bool last = &n == &notes[3];
        double base = hz(midiOf(n.name));
        Adsr env{0.02, 0.2, 0.8, 0.08};
        Mono note(framesOf(env.length(n.gate)), 0.0f);
        Oscillator saw, square;
        Svf mute;
        for (std::size_t i = 0; i < note.size(); i++) {
            double t = secondsOf(i);
            // Each note sags 30 cents over its gate. The last adds a delayed vibrato and a further
            // 60 cent drop that is complete at 0.55 s, where the sag totals 33 + 60 = 93 cents,
            // almost a semitone.
            double cents = -30 * t / n.gate;
            if (last)
                cents += 35 * smoothStep(t, 0.08, 0.1) * std::sin(2 * kPi * 4.5 * t) -
                         60 * smoothStep(t, 0.3, 0.25);
            double f = base * std::pow(2.0, cents / 1200.0);
            // The mute opens at each attack and closes again: the "wah".
            mute.set(500 + 1400 * std::sin(kPi * std::min(t / 0.22, 1.0)), 2.5);
            double x = 0.6 * saw.saw(f) + 0.3 * square.pulse(f, 0.4);
            note[i] = static_cast<float>(env.at(t, n.gate) * mute.low(static_cast<float>(x)));
        }
        mixInto(out, note, static_cast<long>(framesOf(n.start)), 1.0f);
    }
    return mono(std::move(out));
}

}  // namespace synth
