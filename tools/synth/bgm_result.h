/*
 * Renders a twelve-bar loop by filling one bus per part, sending some of them through a reverb and
 * summing the dry and wet signals into one clip. The fourth bar holds two chords, so keys, pads
 * and bass each switch there to a pattern that strikes again at step 8; moving that chord change
 * means moving all three. Their bar lists must still add up to twelve.
 */
#pragma once

#include "tools/synth/drums.h"
#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"
#include "tools/synth/song.h"

namespace synth {

/// Results: E-flat major at an easy 90 with a lazy swing; electric piano and a soft pad under a
/// breathy flute line, side stick and shaker, a larger room.
inline Clip resultTheme() {
    Song song(90, 0.35,
              {"Ebmaj7", "Cm7", "Abmaj7", "Bb7sus4 Bb7", "Ebmaj7", "Gm7", "Abmaj7", "Bb7", "Abmaj7", "Gm7",
               "Fm7", "Bb7"},
              0x5e5e);

    const std::string theme = "Bb5 - - - G5 - - - Bb5 - C6 - D6 - - -";
    const std::string melody = bars({
        theme,
        "Eb6 - - - D6 - C6 - Bb5 - - - - - - -",
        "C6 - - - Bb5 - Ab5 - G5 - - - Eb5 - - -",
        "F5 - - - Eb5 - F5 - Ab5 - - - G5 - F5 -",
        theme,
        "D6 - - - Bb5 - - - F5 - G5 - Bb5 - - -",
        "C6 - - - Eb6 - - - C6 - Bb5 - Ab5 - - -",
        "Bb5 - - - - - - - . . . . F5 - G5 -",
        "Ab5 - - - G5 - Ab5 - C6 - - - - - Bb5 -",
        "Bb5 - - - F5 - - - D5 - - - F5 - G5 -",
        "Ab5 - - - C6 - - - Eb6 - - - C6 - - -",
        "F5 - - - D5 - F5 - Ab5 - - - - - - -",
    });

    Voice flute;
    flute.sine = 0.8f;
    flute.triangle = 0.3f;
    flute.noise = 0.04f;
    flute.amp = {0.06, 0.3, 0.8, 0.2};
    flute.cutoff = 3000;
    // The vibrato is absent for 0.3 s and takes another 0.3 s to reach full depth, so short notes
    // stay nearly straight while held ones waver.
    flute.vibratoCents = 16;
    flute.vibratoRate = 5;
    flute.vibratoDelay = 0.3;
    FmVoice piano;
    piano.ratio = 1;
    // The modulation falls from 1.3 towards 0.15, so a full-velocity note is bright at the strike
    // and close to a plain sine later: after 0.5 s it is 0.15 + 1.15 * 0.37 = 0.57.
    piano.index = 1.3;
    piano.indexDecay = 0.5;
    piano.indexFloor = 0.15;
    piano.tineRatio = 7;
    piano.tineLevel = 0.12;
    piano.tineDecay = 0.03;
    piano.amp = {0.003, 1.2, 0.35, 0.35};
    Voice pad;
    pad.saw = 0.3f;
    // A nonzero detune switches on the second saw; 9 cents is a factor of 1.0052, so a 440 Hz note
    // beats against 442.3 Hz.
    pad.detuneCents = 9;
    // The release tail is 4 * 0.7 = 2.8 s, slightly longer than a bar at 90 (2.67 s), so each
    // chord melts into the next.
    pad.amp = {0.5, 1.0, 0.8, 0.7};
    pad.cutoff = 1100;
    Voice bassVoice;
    bassVoice.sine = 0.9f;
    bassVoice.triangle = 0.4f;
    bassVoice.amp = {0.008, 0.4, 0.6, 0.1};
    bassVoice.cutoff = 900;

    Stereo lead = song.bus(), keys = song.bus(), pads = song.bus(), bass = song.bus(), drums = song.bus();
    song.notes(
        lead, melody, [&](double f, double g, float v, std::uint32_t s) { return play(flute, f, g, v, s); },
        0.35f, 0.05f);
    const std::string comping = "x - - - - - x - - - - - - - . .";
    const std::string split = "x - - - - - . . x - - - - - . .";
    // The seed goes unused because the FM voice has no noise source.
    song.chords(
        keys, bars({repeat(comping, 3), split, repeat(comping, 8)}),
        [&](double f, double g, float v, std::uint32_t) { return play(piano, f, g, v); }, 55, 4, 0.21f,
        -0.1f);
    const std::string held = "x - - - - - - - - - - - - - - -";
    const std::string halves = "x - - - - - - - x - - - - - - -";
    song.chords(
        pads, bars({repeat(held, 3), halves, repeat(held, 8)}),
        [&](double f, double g, float v, std::uint32_t s) { return play(pad, f, g, v, s); }, 62, 3, 0.18f, 0);
    song.bass(
        bass,
        bars({repeat("R - - - - - - - 5 - - - - - - .", 3), "R - - - - - - . R - - - 5 - - .",
              repeat("R - - - - - - - 5 - - - - - - .", 7), "R - - - - - - - 5 - - - 3 - 5 -"}),
        [&](double f, double g, float v, std::uint32_t s) { return play(bassVoice, f, g, v, s); }, 36, 0.38f,
        0);

    song.hits(
        drums, repeat("x . . . . . . . . . x . . . . .", 12),
        [](float v, std::uint32_t s) { return kick(v, s, 0.2); }, 0.6f, 0);
    song.hits(
        drums, repeat(". . . . x . . . . . . . x . . .", 12),
        [](float v, std::uint32_t s) { return rim(v, s); }, 0.3f, 0.15f);
    song.hits(
        drums, repeat("o . x . o . x . o . x . o . x .", 12),
        [](float v, std::uint32_t s) { return shaker(v, s); }, 0.12f, -0.25f);

    Stereo send = song.bus();
    send.add(lead, 0.7f);
    send.add(keys, 0.6f);
    send.add(pads, 0.5f);
    send.add(drums, 0.25f);
    // Size 0.75 gives the combs a feedback of 0.7 + 0.28 * 0.75 = 0.91, which sets how slowly the
    // tail dies.
    Reverb room(0.75, 0.55);
    Stereo wet = processLooped(send, room);

    Stereo mix = song.bus();
    mix.add(lead, 1.0f);
    mix.add(keys, 1.0f);
    mix.add(pads, 1.0f);
    mix.add(bass, 1.0f);
    mix.add(drums, 1.0f);
    mix.add(wet, 0.45f);
    return Clip{{std::move(mix.left), std::move(mix.right)}};
}

}  // namespace synth
