/*
 * Builds the longer, layered sounds: small notes, knocks and noise bursts are rendered into
 * buffers of their own and mixed into one output at chosen times. Tonal layers come from the
 * shared instruments, while the rest is computed here sample by sample. Several effects then pass
 * the whole mix through withRoom(), which adds reverb and tapers the end; the others are returned
 * dry. Scattered details draw from one generator per effect with a constant seed, so adding,
 * removing or moving a draw changes whatever is drawn after it.
 */
#pragma once

#include <cmath>
#include <vector>

#include "tools/synth/drums.h"
#include "tools/synth/effects.h"
#include "tools/synth/envelopes.h"
#include "tools/synth/filters.h"
#include "tools/synth/instruments.h"
#include "tools/synth/oscillators.h"
#include "tools/synth/score.h"
#include "tools/synth/se_play.h"

namespace synth {

/// A brass-like stab: detuned saws whose filter opens on the attack.
inline Mono brass(double hz, double gate, float velocity, std::uint32_t seed) {
    // Fields not set here keep the Voice defaults. The seed is passed through to play(), and
    // callers draw a new one for each note so that stacked notes do not share it.
    Voice v;
    v.saw = 0.5f;
    v.detuneCents = 7;
    v.amp = {0.015, 0.25, 0.75, 0.12};
    v.cutoff = 900;
    v.cutoffEnv = 3500;
    v.cutoffDecay = 0.12;
    v.vibratoCents = 10;
    v.vibratoDelay = 0.2;
    v.scoopCents = -40;
    return play(v, hz, gate, velocity, seed);
}

/// The dry sound with a light room added, tapered over its last `fade` seconds so rings that outlast
/// the clip die away instead of stopping.
inline Mono withRoom(const Mono& dry, double wet, double fade, double size = 0.5) {
    Reverb room(size, 0.5);
    Mono out = processOnce(dry, room);
    // The reverb is scaled before the dry sound is mixed in, so `wet` leaves the dry level at 1.
    for (auto& s : out) s *= static_cast<float>(wet);
    mixInto(out, dry, 0, 1.0f);
    // Fading after the mix tapers the dry sound and its reverb together.
    fadeTail(out, fade);
    return out;
}

/// A cheering crowd: many voices shouting a rising "yay" through vowel formants, a bed of breath and
/// scattered claps, over a bright chord.
inline Clip cheerEffect() {
    const double length = 1.6;
    Mono out(framesOf(length), 0.0f);
    Noise random(0xc4ee);
    for (int voice = 0; voice < 22; voice++) {
        double f0 = random.uniform(170, 430);
        double onset = random.uniform(0, 0.15);
        double hold = random.uniform(0.55, 0.95);
        double rise = random.uniform(2, 5);  // semitones
        double rate = random.uniform(5, 7.5);
        Oscillator glottis;
        Svf f1(random.uniform(700, 850), 5), f2(random.uniform(1650, 1950), 7), f3(2700, 8);
        // The buffer is shortened by the onset, so a voice placed at 0.1 s gets 1.5 s and ends
        // with the clip. The envelope closes by 0.95 + 0.35 = 1.3 s at the latest, inside the
        // shortest buffer of 1.45 s.
        Mono v(framesOf(length - onset), 0.0f);
        for (std::size_t i = 0; i < v.size(); i++) {
            double t = secondsOf(i);
            // Pitch in semitones: a quick climb by `rise`, a later droop of 2.5 and a small
            // vibrato.
            double semis = rise * (1 - std::exp(-t / 0.07)) - 2.5 * smoothStep(t, hold * 0.6, hold * 0.6) +
                           0.3 * std::sin(2 * kPi * rate * t);
            // Subtracting `rise` makes f0 the pitch at the top of the climb. With f0 = 300 and
            // rise = 4 the voice starts near 238 Hz. The formant filters stay put while the pitch
            // moves, which keeps the vowel steady.
            float x = glottis.saw(f0 * std::pow(2.0, (semis - rise) / 12.0));
            double env = smoothStep(t, 0, 0.05) * (1 - smoothStep(t, hold, 0.35));
            v[i] = static_cast<float>(env * (f1.band(x) + 0.6 * f2.band(x) + 0.25 * f3.band(x)));
        }
        mixInto(out, v, static_cast<long>(framesOf(onset)), 0.22f);
    }
    Svf crowd(1300, 0.7);
    for (std::size_t i = 0; i < out.size(); i++) {
        double t = secondsOf(i);
        out[i] += static_cast<float>(0.12 * smoothStep(t, 0, 0.1) * (1 - smoothStep(t, 0.8, 0.7)) *
                                     crowd.band(random.next()));
    }
    // Claps thin out in level, not in number: the gain falls from about 0.23 at 0.05 s to 0.054 at
    // 1.2 s.
    for (int c = 0; c < 28; c++) {
        double at = random.uniform(0.05, 1.2);
        mixInto(out, clap(random.uniform(0.4, 1.0), random.nextBits()), static_cast<long>(framesOf(at)),
                static_cast<float>(0.18 * (1.3 - at / 1.2)));
    }
    for (const char* name : {"C4", "E4", "G4", "C5"})
        mixInto(out, brass(hz(midiOf(name)), 0.7, 0.8f, random.nextBits()), static_cast<long>(framesOf(0.02)),
                0.09f);
    return mono(withRoom(out, 0.25, 0.25));
}

/// Capsules tumbling in the drum: plastic knocks that speed up and slow down, over a low rumble.
inline Clip gachaRollEffect() {
    const double length = 1.5;
    Mono out(framesOf(length), 0.0f);
    Noise random(0x6ac4);
    double t = 0.03;
    // The last knock starts before 1.38 s and lasts 0.06 s, so it fits inside the clip.
    while (t < length - 0.12) {
        double speed = std::sin(kPi * t / length);  // the drum spins up, then settles
        double f = random.uniform(900, 2800);
        double decay = random.uniform(0.006, 0.014);
        float level = random.uniform(0.4, 1.0);
        Svf tap(f * 1.3, 1.5);
        // A separate generator per knock takes a single draw from `random`, so the knock's length
        // can change without shifting the draws that follow.
        Noise grain(random.nextBits());
        Mono knock(framesOf(0.06), 0.0f);
        for (std::size_t i = 0; i < knock.size(); i++) {
            double s = secondsOf(i);
            knock[i] = static_cast<float>(std::sin(2 * kPi * f * s) * percussive(s, 0.0004, decay) +
                                          0.8 * tap.band(grain.next()) * percussive(s, 0.0002, 0.003));
        }
        // The knock is cut at 0.06 s whatever its decay, and this short fade keeps the cut from
        // clicking.
        fadeTail(knock, 0.005);
        mixInto(out, knock, static_cast<long>(framesOf(t)), level * static_cast<float>(0.4 + 0.6 * speed));
        // The average gap is 1/14 s (71 ms) at the ends and 1/40 s (25 ms) mid-clip, so knocks
        // overlap there. The step is never zero, so the loop ends.
        t += random.uniform(0.5f, 1.5f) / (14 + 26 * speed);
    }
    // Two low-passes in series roll off more steeply than one; each needs its own object because a
    // filter carries state between samples.
    Svf rumble(160, 0.8), rumble2(160, 0.7);
    for (std::size_t i = 0; i < out.size(); i++) {
        double s = secondsOf(i);
        double turn = 0.6 + 0.4 * std::sin(2 * kPi * 5 * s);
        out[i] += static_cast<float>(0.5 * turn * std::sin(kPi * s / length) *
                                     rumble2.low(rumble.low(random.next())));
    }
    return mono(std::move(out));
}

/// Turning the crank: ratchet teeth catching one after another, then the drum's clunk.
inline Clip gachaTurnEffect() {
    Mono out(framesOf(0.62), 0.0f);
    Noise random(0x7e7);
    for (int tooth = 0; tooth < 6; tooth++) {
        // Teeth fall every 80 ms from 0.02 to 0.42 s. The last click ends at 0.48 s, just ahead of
        // the clunk at 0.5 s.
        double at = 0.02 + 0.08 * tooth;
        double pitch = tooth % 2 ? 1.06 : 1.0;
        Noise grain(random.nextBits());
        Svf snap(6000, 0.8), soft(12000, 0.7);
        Mono click(framesOf(0.06), 0.0f);
        for (std::size_t i = 0; i < click.size(); i++) {
            double s = secondsOf(i);
            double ring = 0;
            // Higher partials die sooner, in the order 12, 8, 5 ms. The first element spells out
            // std::pair because the list's type is deduced from it; the bare braces after it
            // cannot supply one.
            for (auto [f, d] : {std::pair{2300.0, 0.012}, {3700.0, 0.008}, {5100.0, 0.005}})
                ring += std::sin(2 * kPi * f * pitch * s) * percussive(s, 0.0003, d);
            click[i] = static_cast<float>(0.5 * ring + 0.6 * soft.low(snap.high(grain.next())) *
                                                           percussive(s, 0.0002, 0.002));
        }
        fadeTail(click, 0.005);
        mixInto(out, click, static_cast<long>(framesOf(at)), static_cast<float>(0.55 + 0.08 * tooth));
    }
    // Placed at 0.5 s, this 0.12 s buffer ends exactly with the 0.62 s clip, so lengthening either
    // part means lengthening `out`.
    Mono clunk(framesOf(0.12), 0.0f);
    for (std::size_t i = 0; i < clunk.size(); i++) {
        double s = secondsOf(i);
        clunk[i] = static_cast<float>((std::sin(2 * kPi * 180 * s) + 0.6 * std::sin(2 * kPi * 610 * s)) *
                                      percussive(s, 0.001, 0.03));
    }
    fadeTail(clunk, 0.01);
    mixInto(out, clunk, static_cast<long>(framesOf(0.5)), 0.9f);
    return mono(std::move(out));
}

/// A reward: a quick glockenspiel run up the major chord, glints above it, a soft ring after.
inline Clip itemEffect() {
    Mono out(framesOf(1.0), 0.0f);
    const char* run[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; i++)
        mixInto(out, glockenspiel(hz(midiOf(run[i])), 1.0f, i == 3 ? 0.45 : 0.25),
                static_cast<long>(framesOf(0.055 * i)), i == 3 ? 0.5f : 0.35f);
    // Starts at 0.165 s, together with the run's fourth note (3 * 0.055), and doubles its C7
    // quietly.
    FmVoice bell{3.5, 2.0, 0.3, 0.2, 0, 0, 0, Adsr{0.002, 0.5, 0.0, 0.2}};
    mixInto(out, play(bell, hz(midiOf("C7")), 0.5, 0.6f), static_cast<long>(framesOf(0.165)), 0.12f);
    Noise random(0x17e);
    for (int g = 0; g < 14; g++) {
        // Glints start by 0.6 s and last 0.08 s, so they are over by 0.68 s and the rest of the
        // clip is left to the ring.
        double at = random.uniform(0.12, 0.6), f = random.uniform(3500, 7500);
        Mono glint(framesOf(0.08), 0.0f);
        for (std::size_t i = 0; i < glint.size(); i++) {
            double s = secondsOf(i);
            glint[i] = static_cast<float>(std::sin(2 * kPi * f * s) * percussive(s, 0.001, 0.018));
        }
        fadeTail(glint, 0.01);
        mixInto(out, glint, static_cast<long>(framesOf(at)), random.uniform(0.04f, 0.1f));
    }
    return mono(withRoom(out, 0.35, 0.35, 0.6));
}

/// Level up: a square-wave run climbing two octaves into a held, shimmering chord.
inline Clip levelUpEffect() {
    Mono out(framesOf(1.0), 0.0f);
    Voice chip;
    chip.pulse = 0.5f;
    chip.triangle = 0.4f;
    chip.duty = 0.25;
    chip.amp = {0.003, 0.1, 0.7, 0.05};
    chip.cutoff = 6000;
    const char* run[] = {"G4", "C5", "E5", "G5", "C6", "E6"};
    for (int i = 0; i < 6; i++)
        mixInto(out, play(chip, hz(midiOf(run[i])), 0.05, 0.8f), static_cast<long>(framesOf(0.055 * i)),
                0.35f);
    // The run is already rendered, so the same voice can be altered for the chord without touching
    // it.
    chip.vibratoCents = 20;
    chip.vibratoRate = 7;
    chip.vibratoDelay = 0.05;
    chip.amp = {0.005, 0.3, 0.6, 0.08};
    // The chord enters at 0.33 s, the slot a seventh run note would take (6 * 0.055), so the
    // rhythm carries on unbroken.
    for (const char* name : {"C6", "E6", "G6"})
        mixInto(out, play(chip, hz(midiOf(name)), 0.32, 0.8f), static_cast<long>(framesOf(0.33)), 0.25f);
    mixInto(out, play(chip, hz(midiOf("C5")), 0.32, 0.8f), static_cast<long>(framesOf(0.33)), 0.2f);
    return mono(withRoom(out, 0.25, 0.2));
}

/// A new best: "ta-ta-ta taaa" on brass, the last a full chord with a cymbal wash.
inline Clip newRecordEffect() {
    Mono out(framesOf(1.5), 0.0f);
    Noise random(0x4ec0);
    for (int i = 0; i < 3; i++) {
        long at = static_cast<long>(framesOf(0.11 * i));
        // The three stabs are a bare fifth, G and D; the third of a chord is first heard as the E5
        // of the held C major.
        mixInto(out, brass(hz(midiOf("G4")), 0.07, 0.85f, random.nextBits()), at, 0.3f);
        mixInto(out, brass(hz(midiOf("D5")), 0.07, 0.85f, random.nextBits()), at, 0.2f);
    }
    long hold = static_cast<long>(framesOf(0.34));
    for (const char* name : {"C4", "G4", "C5", "E5", "G5"})
        mixInto(out, brass(hz(midiOf(name)), 0.75, 1.0f, random.nextBits()), hold, 0.22f);
    // The wash starts with the held chord at 0.34 s and ends at 1.34 s, inside the 1.5 s clip.
    // High-pass then low-pass leaves a band of roughly 6 to 10 kHz.
    Mono wash(framesOf(1.0), 0.0f);
    Svf high(6000, 0.7), soft(10000, 0.7);
    for (std::size_t i = 0; i < wash.size(); i++)
        wash[i] =
            static_cast<float>(soft.low(high.high(random.next())) * percussive(secondsOf(i), 0.01, 0.25));
    fadeTail(wash, 0.3);
    mixInto(out, wash, hold, 0.05f);
    mixInto(out, glockenspiel(hz(midiOf("G6")), 0.8f, 0.4), hold, 0.15f);
    return mono(withRoom(out, 0.3, 0.25));
}

}  // namespace synth
