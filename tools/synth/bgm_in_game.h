/*
 * Renders a sixteen-bar loop in three stages: the patterns and voices are laid out, each part is
 * rendered into its own bus, and the buses are treated with delay and reverb and summed into one
 * clip. A bar is sixteen tokens, and each part spells out sixteen bars to match the chord list, so
 * a bar added to one must be added to all. The effects read finished buses, so they come after the
 * last notes and hits.
 */
#pragma once

#include "tools/synth/drums.h"
#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"
#include "tools/synth/song.h"

namespace synth {

/// Play: A major, straight sixteenths at 140. Plucked arpeggios keep the pulse; the lead stays short
/// and leaves room, and the second half thins to long tones so the loop does not tire.
inline Clip inGameTheme() {
    Song song(140, 0,
              {"A", "E", "F#m", "D", "A", "E", "F#m", "D", "D", "E", "C#m", "F#m", "D", "E", "D", "E"},
              0x1a1a);

    const std::string call1 = "E5 . . A5 . . C#6 . B5 . A5 . . . . .";
    const std::string call2 = "E5 . . G#5 . . B5 . A5 . G#5 . . . . .";
    // Bars nine to twelve hold only notes of the chord beneath them, such as F#5, A5 and D6 over
    // D, then E6, B5 and G#5 over E.
    const std::string melody = bars({
        call1,
        call2,
        "F#5 . . A5 . . C#6 . E6 . C#6 . B5 . A5 .",
        "A5 . . F#5 . . D5 . E5 - - - . . . .",
        call1,
        "E5 . . G#5 . . B5 . D6 . C#6 . B5 . . .",
        "C#6 . . A5 . . F#5 . A5 . B5 . C#6 . . .",
        "D6 . . C#6 . . B5 . A5 - - - . . . .",
        "F#5 - - - - - A5 - - - - - D6 - - -",
        "E6 - - - - - B5 - - - - - G#5 - - -",
        "G#5 - - - - - E5 - - - - - C#6 - - -",
        "C#6 - - - - - - - A5 - - - F#5 - - -",
        "A5 . . F#5 . . A5 . D6 . . . A5 . . .",
        "B5 . . G#5 . . B5 . E6 . . . B5 . . .",
        "A5 . . D6 . . F#6 . E6 . D6 . C#6 . B5 .",
        "B5 - - - G#5 - - - E5 . F#5 . G#5 . B5 .",
    });

    Voice lead;
    lead.pulse = 0.35f;
    lead.triangle = 0.5f;
    lead.duty = 0.125;
    lead.amp = {0.003, 0.09, 0.5, 0.06};
    // At velocity 1 the filter opens at 2800 + 3000 = 5800 Hz and falls back towards 2800 with a
    // 50 ms time constant, so each note starts bright.
    lead.cutoff = 2800;
    lead.cutoffEnv = 3000;
    lead.cutoffDecay = 0.05;
    lead.vibratoCents = 12;
    lead.vibratoRate = 6;
    lead.vibratoDelay = 0.25;
    Voice bassVoice;
    bassVoice.pulse = 0.6f;
    bassVoice.sine = 0.4f;
    bassVoice.amp = {0.003, 0.12, 0.45, 0.04};
    bassVoice.cutoff = 500;
    bassVoice.cutoffEnv = 1600;
    bassVoice.cutoffDecay = 0.06;
    bassVoice.q = 0.9;

    Stereo melodyBus = song.bus(), arp = song.bus(), bass = song.bus(), drums = song.bus();
    song.notes(
        melodyBus, melody,
        [&](double f, double g, float v, std::uint32_t s) { return play(lead, f, g, v, s); }, 0.65f, 0);
    // Doubling the gate lets a string ring past its written length; pluck caps the gate at 1.5 *
    // 0.45 = 0.675 s.
    song.arpeggio(
        arp, repeat("0 1 2 3 4 3 2 1 0 1 2 3 4 3 2 1", 16),
        [](double f, double g, float v, std::uint32_t s) { return pluck(f, g * 2, v, s, 0.45, 0.55); }, 57,
        0.6f, 0.45f);
    const std::string octaves = "R . O . R . O . R . O . R . O .";
    const std::string lift = "R - - . R . O . R - - . 5 . O .";
    song.bass(
        bass, bars({repeat(octaves, 8), repeat(lift, 8)}),
        [&](double f, double g, float v, std::uint32_t s) { return play(bassVoice, f, g, v, s); }, 38, 0.4f,
        0);

    song.hits(
        drums, repeat("x . . . x . . . x . . . x . . .", 16),
        [](float v, std::uint32_t s) { return kick(v, s, 0.18); }, 0.55f, 0);
    song.hits(
        drums, repeat(". . . . x . . . . . . . x . . .", 16),
        [](float v, std::uint32_t s) { return clap(v, s); }, 0.3f, -0.05f);
    song.hits(
        drums, repeat(". . x . . . x . . . x . . . x .", 16),
        [](float v, std::uint32_t s) { return hat(v, s, 0.12); }, 0.12f, 0.25f);
    song.hits(
        drums, repeat("x o o o x o o o x o o o x o o o", 16),
        [](float v, std::uint32_t s) { return hat(v, s); }, 0.08f, -0.3f);

    // Three steps against a four-step beat: a note on step 0 returns on the left at step 3, on the
    // right at step 6, and on the left again, fainter and darker, at step 9.
    PingPongDelay delay(song.stepSeconds() * 3, 0.3f, 0.5);
    Stereo echoes = processLooped(melodyBus, delay);
    // The bass is left out of the send, which keeps the low end dry.
    Stereo send = song.bus();
    send.add(melodyBus, 0.5f);
    send.add(arp, 0.5f);
    send.add(drums, 0.1f);
    Reverb room(0.45, 0.5);
    Stereo wet = processLooped(send, room);

    Stereo mix = song.bus();
    mix.add(melodyBus, 1.0f);
    mix.add(echoes, 0.2f);
    mix.add(arp, 1.0f);
    mix.add(bass, 1.0f);
    mix.add(drums, 1.0f);
    mix.add(wet, 0.3f);
    return Clip{{std::move(mix.left), std::move(mix.right)}};
}

}  // namespace synth
