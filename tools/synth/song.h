#pragma once

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/oscillators.h"
#include "tools/synth/score.h"
#include "tools/synth/sound.h"

namespace synth {

/// Renders one note: frequency, seconds held, velocity 0..1, a seed for anything random.
using Instrument = std::function<Mono(double hz, double gate, float velocity, std::uint32_t seed)>;
using Drum = std::function<Mono(float velocity, std::uint32_t seed)>;

/// A looping piece in 4/4 counted in sixteenth steps. Every line placed on it wraps around its end,
/// so releases and rings that outlast the last bar sound at the start of the loop.
class Song {
public:
    static constexpr int kStepsPerBar = 16;

    /// `swing` 0 plays straight, 1 pushes every off-beat eighth to the last triplet.
    /// `progression` holds one chord per bar; "F C" splits a bar into halves.
    Song(double bpm, double swing, std::vector<std::string> progression, std::uint32_t seed)
        : bpm_(bpm), swing_(swing), progression_(std::move(progression)), random_(seed) {}

    int barCount() const { return static_cast<int>(progression_.size()); }
    int steps() const { return barCount() * kStepsPerBar; }
    double stepSeconds() const { return 15.0 / bpm_; }
    std::size_t frames() const { return framesOf(steps() * stepSeconds()); }
    Stereo bus() const { return Stereo(frames()); }

    long frameAt(double step) const {
        double beat = std::floor(step / 4);
        double in = step - 4 * beat;
        double late = 2 + swing_ * 2.0 / 3.0;  // where the off-beat eighth lands
        double swung = in < 2 ? in * late / 2 : late + (in - 2) * (4 - late) / 2;
        return std::lround((4 * beat + swung) * stepSeconds() * kRate);
    }

    Chord chordAt(int step) const {
        int bar = (step / kStepsPerBar) % barCount();
        Line parts = parseLine(progression_[static_cast<std::size_t>(bar)], 0);
        std::size_t part = static_cast<std::size_t>((step % kStepsPerBar) *
                                                    static_cast<int>(parts.events.size()) / kStepsPerBar);
        return chordOf(parts.events.at(part).token);
    }

    /// Note names, e.g. "C5 - . E5".
    void notes(Stereo& bus, std::string_view line, const Instrument& play, float gain, float pan) {
        for (const Event& e : events(line)) place(bus, e, play, midiOf(e.token), gain, pan);
    }

    /// Chord-relative notes: "R" the root, "3" and "5" the third and fifth, "7" the seventh, "O" the
    /// root an octave up. The root is the one at or above `low`.
    void bass(Stereo& bus, std::string_view line, const Instrument& play, int low, float gain, float pan) {
        for (const Event& e : events(line)) {
            Chord c = chordAt(e.step);
            int root = low + ((c.root - low) % 12 + 12) % 12;
            int offset = 0;
            if (e.token == "R")
                offset = 0;
            else if (e.token == "O")
                offset = 12;
            else if (e.token == "3")
                offset = c.intervals.at(1);
            else if (e.token == "5")
                offset = 7;
            else if (e.token == "7")
                offset = c.intervals.size() > 3 ? c.intervals[3] : 12;
            else
                throw std::invalid_argument("bad degree '" + e.token + "'");
            place(bus, e, play, root + offset, gain, pan);
        }
    }

    /// Digits pick tones of the current chord's voicing from `low` upward; successive tones swing
    /// between the sides by `spread`.
    void arpeggio(Stereo& bus, std::string_view line, const Instrument& play, int low, float gain,
                  float spread) {
        int n = 0;
        for (const Event& e : events(line)) {
            if (e.token.size() != 1 || !std::isdigit(static_cast<unsigned char>(e.token[0])))
                throw std::invalid_argument("bad arpeggio step '" + e.token + "'");
            int index = e.token[0] - '0';
            auto tones = voicing(chordAt(e.step), low, index + 1);
            place(bus, e, play, tones.back(), gain, (n++ % 2 ? spread : -spread));
        }
    }

    /// "x" strikes the current chord (`count` tones from `low`), "o" strikes it softly.
    void chords(Stereo& bus, std::string_view line, const Instrument& play, int low, int count, float gain,
                float pan) {
        for (const Event& e : events(line)) {
            auto tones = voicing(chordAt(e.step), low, count);
            float accent = e.token == "o" ? 0.6f : 1.0f;
            for (std::size_t i = 0; i < tones.size(); i++) {
                // A slight strum keeps the tones from fusing into one hard edge.
                long strum = static_cast<long>(framesOf(0.006 * static_cast<double>(i)));
                place(bus, e, play, tones[i], gain * accent, pan + 0.15f * (static_cast<float>(i) - 1),
                      strum);
            }
        }
    }

    /// "x" a hit, "o" a soft one.
    void hits(Stereo& bus, std::string_view line, const Drum& play, float gain, float pan) {
        for (const Event& e : events(line)) {
            float v = (e.token == "o" ? 0.55f : 1.0f) * humanise(e.step);
            mixWrapped(bus, play(v, random_.nextBits()), frameAt(e.step), gain, pan);
        }
    }

private:
    std::vector<Event> events(std::string_view text) const {
        Line line = parseLine(text);
        if (line.steps > steps())
            throw std::invalid_argument("a line of " + std::to_string(line.steps) + " steps in a song of " +
                                        std::to_string(steps()));
        return line.events;
    }

    /// Downbeats a little stronger than off-beats, and no two notes quite alike.
    float humanise(int step) {
        float accent = step % 4 == 0 ? 1.0f : (step % 2 == 0 ? 0.88f : 0.8f);
        return accent * (1.0f + 0.06f * random_.next());
    }

    void place(Stereo& bus, const Event& e, const Instrument& play, int midi, float gain, float pan,
               long shift = 0) {
        long start = frameAt(e.step);
        double gate = secondsOf(static_cast<std::size_t>(frameAt(e.step + e.length) - start)) * 0.92;
        Mono note = play(hz(midi), gate, humanise(e.step), random_.nextBits());
        mixWrapped(bus, note, start + shift, gain, pan);
    }

    double bpm_;
    double swing_;
    std::vector<std::string> progression_;
    Noise random_;
};

}  // namespace synth
