/*
 * Renders a sixteen-bar loop: the melody is assembled from an eight-bar verse, a four-bar bridge
 * and a four-bar finale, the parts are rendered into separate buses, and delay and reverb are
 * mixed back under them. Each part has to cover the same sixteen bars as the chord list. The bells
 * line up with the lead because twelve bars of rests stand in for verse and bridge, so changing
 * the length of either means changing that count.
 */
#pragma once

#include "tools/synth/drums.h"
#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"
#include "tools/synth/song.h"

namespace synth {

/// Title and menus: F major, a light shuffle at 128, a square-wave hook over marimba off-beats.
inline Clip titleTheme() {
    Song song(128, 0.55,
              {"F", "Dm", "Bb", "C", "F", "Dm", "Bb C", "F", "Bb", "C", "Am", "Dm", "Gm", "C", "Bb", "C7"},
              0x7171);

    const std::string hook1 = "F5 . A5 . C6 - A5 . C6 . D6 . C6 - - .";
    const std::string hook2 = "A5 . F5 . D5 - F5 . A5 . G5 . F5 - - .";
    // The seventh bar changes chord halfway and the tune follows: D6, Bb5 and F5 belong to Bb,
    // then E5, G5 and C6 to C.
    const std::string verse = bars({
        hook1,
        hook2,
        "D5 . F5 . Bb5 - A5 . Bb5 . D6 . C6 - Bb5 .",
        "G5 . E5 . C5 . E5 . D5 . E5 . G5 - - .",
        hook1,
        hook2,
        "D6 . C6 . Bb5 . F5 . E5 . G5 . C6 . Bb5 .",
        "A5 - - - . . F5 . F5 - - - . . . .",
    });
    const std::string bridge = bars({
        ". . D6 . C6 . Bb5 . . . Bb5 . A5 . F5 .",
        ". . E6 . D6 . C6 . . . G5 . E5 . C5 .",
        ". . E6 . C6 . A5 . . . C6 . A5 . E5 .",
        "F5 . A5 . D6 - - - C6 . A5 . F5 - - -",
    });
    const std::string finale = bars({
        "G5 . Bb5 . D6 - - . D6 . C6 . Bb5 . A5 .", "G5 - - - C6 - - - E6 - - - D6 - C6 -",
        "D6 - - - Bb5 - - - F5 . G5 . A5 . Bb5 .",
        "C6 - - - - - - - G5 . A5 . Bb5 . E5 .",  // the E leads back to the opening F
    });
    const std::string melody = bars({verse, bridge, finale});
    // The glockenspiel doubles the finale an octave up, lifting it into the loop's return.
    const std::string sparkle = bars({rests(12), finale});

    Voice square;
    square.pulse = 0.5f;
    square.duty = 0.3;
    square.amp = {0.004, 0.15, 0.6, 0.07};
    // Velocity shapes brightness as well as loudness: at 1 the filter opens at 3200 + 4500 = 7700
    // Hz, at 0.5 it opens at 3200 * 0.85 + 2250 = 4970 Hz.
    square.cutoff = 3200;
    square.cutoffEnv = 4500;
    square.cutoffDecay = 0.08;
    square.vibratoCents = 14;
    square.vibratoRate = 5.8;
    square.vibratoDelay = 0.18;
    Voice bassVoice;
    bassVoice.triangle = 0.8f;
    bassVoice.sine = 0.5f;
    bassVoice.amp = {0.003, 0.2, 0.55, 0.05};
    bassVoice.cutoff = 1800;

    Stereo lead = song.bus(), comp = song.bus(), bass = song.bus(), drums = song.bus(), bells = song.bus();
    song.notes(
        lead, melody, [&](double f, double g, float v, std::uint32_t s) { return play(square, f, g, v, s); },
        0.65f, 0.1f);
    // The gate is ignored: a bell lasts 3 * 0.5 = 1.5 s however short the note is written.
    song.notes(
        bells, sparkle, [](double f, double, float v, std::uint32_t) { return glockenspiel(f * 2, v, 0.5); },
        0.22f, -0.3f);
    // The marimba ignores the gate too; its length follows the pitch, 2 s at 440 Hz and less
    // higher up.
    song.chords(
        comp, repeat(". . x . . . x . . . x . . . x .", 16),
        [](double f, double, float v, std::uint32_t) { return marimba(f, v); }, 62, 3, 0.18f, -0.2f);
    song.bass(
        bass, repeat("R - - . . . 5 . R - - . O . 5 .", 16),
        [&](double f, double g, float v, std::uint32_t s) { return play(bassVoice, f, g, v, s); }, 40, 0.48f,
        0);

    const std::string kicks = "x . . . . . . . x . x . . . . .";
    const std::string snares = ". . . . x . . . . . . . x . . .";
    const std::string fill = ". . . . x . . . . . . . x . o o";
    song.hits(
        drums, repeat(kicks, 16), [](float v, std::uint32_t s) { return kick(v, s); }, 0.6f, 0);
    // Seven plain bars and a fill, twice over, so the extra hits land on the last two steps of
    // bars 8 and 16, closing the verse and the loop.
    song.hits(
        drums, bars({repeat(snares, 7), fill, repeat(snares, 7), fill}),
        [](float v, std::uint32_t s) { return snare(v, s); }, 0.3f, 0.05f);
    song.hits(
        drums, repeat("x . o . x . o . x . o . x . o .", 16),
        [](float v, std::uint32_t s) { return hat(v, s); }, 0.16f, 0.3f);

    // Four steps make one beat, so the echoes stay on the pulse: left after one beat, right after
    // two.
    PingPongDelay delay(song.stepSeconds() * 4, 0.35f, 0.5);
    Stereo echoes = processLooped(lead, delay);

    Stereo send = song.bus();
    send.add(lead, 0.5f);
    send.add(comp, 0.6f);
    send.add(bells, 1.0f);
    send.add(drums, 0.15f);
    Reverb room(0.55, 0.45);
    Stereo wet = processLooped(send, room);

    Stereo mix = song.bus();
    mix.add(lead, 1.0f);
    mix.add(echoes, 0.22f);
    mix.add(comp, 1.0f);
    mix.add(bells, 1.0f);
    mix.add(bass, 1.0f);
    mix.add(drums, 1.0f);
    mix.add(wet, 0.35f);
    return Clip{{std::move(mix.left), std::move(mix.right)}};
}

}  // namespace synth
