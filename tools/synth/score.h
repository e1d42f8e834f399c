#pragma once

#include <cctype>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace synth {

/// MIDI number of a note name such as "C4", "F#5" or "Bb3" (C4 is 60).
inline int midiOf(std::string_view name) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    std::size_t i = 0;
    if (name.empty() || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note '" + std::string(name) + "'");
    int pc = kLetters[name[i++] - 'A'];
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) pc += name[i++] == '#' ? 1 : -1;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        throw std::invalid_argument("bad note '" + std::string(name) + "'");
    return 12 * (name[i] - '0' + 1) + pc;
}

inline double hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Chord {
    int root = 0;  // pitch class, C = 0
    std::vector<int> intervals;
};

/// A chord symbol: root, optional sharp or flat, then "", "m", "7", "m7", "maj7", "6", "sus4", "7sus4",
/// "add9".
inline Chord chordOf(std::string_view name) {
    std::string_view root = name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    std::string_view quality = name.substr(root.size());
    Chord c;
    c.root = (midiOf(std::string(root) + "4") % 12 + 12) % 12;
    if (quality.empty())
        c.intervals = {0, 4, 7};
    else if (quality == "m")
        c.intervals = {0, 3, 7};
    else if (quality == "7")
        c.intervals = {0, 4, 7, 10};
    else if (quality == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (quality == "maj7")
        c.intervals = {0, 4, 7, 11};
    else if (quality == "6")
        c.intervals = {0, 4, 7, 9};
    else if (quality == "sus4")
        c.intervals = {0, 5, 7};
    else if (quality == "7sus4")
        c.intervals = {0, 5, 7, 10};
    else if (quality == "add9")
        c.intervals = {0, 4, 7, 14};
    else
        throw std::invalid_argument("bad chord '" + std::string(name) + "'");
    return c;
}

/// `count` chord tones from `low` upward, each the next tone of the chord above the last: a close
/// voicing that moves little from chord to chord.
inline std::vector<int> voicing(const Chord& chord, int low, int count) {
    std::vector<int> notes;
    for (int m = low; static_cast<int>(notes.size()) < count; m++)
        for (int iv : chord.intervals)
            if (((m - chord.root - iv) % 12 + 12) % 12 == 0) {
                notes.push_back(m);
                break;
            }
    return notes;
}

/// One event of a line: a token (a note name, a hit, a degree) and how many steps it lasts.
struct Event {
    int step = 0;
    int length = 1;
    std::string token;
};

struct Line {
    std::vector<Event> events;
    int steps = 0;
};

/// A line of whitespace-separated steps: a token starts an event, "-" holds it, "." rests. "|"
/// marks a bar line and every bar must hold exactly `barSteps` steps (unless 0), which catches a
/// slipped step.
inline Line parseLine(std::string_view text, int barSteps = 16) {
    std::vector<Event> events;
    int step = 0, barStart = 0, bar = 0;
    bool holding = false;
    auto endBar = [&] {
        if (barSteps > 0 && step - barStart != barSteps)
            throw std::invalid_argument("bar " + std::to_string(bar + 1) + " has " +
                                        std::to_string(step - barStart) + " steps, not " +
                                        std::to_string(barSteps));
        barStart = step;
        bar++;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            i++;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) end++;
        std::string_view token = text.substr(i, end - i);
        i = end;
        if (token == "|") {
            endBar();
            continue;
        }
        if (token == "-") {
            if (holding) events.back().length++;
        } else if (token == ".") {
            holding = false;
        } else {
            events.push_back({step, 1, std::string(token)});
            holding = true;
        }
        step++;
    }
    if (step != barStart) endBar();
    return {std::move(events), step};
}

/// Bars in order, with bar lines between.
inline std::string bars(std::initializer_list<std::string_view> list) {
    std::string out;
    for (auto b : list) {
        if (!out.empty()) out += " | ";
        out += b;
    }
    return out;
}

/// Bars of silence, to start a line later in the piece.
inline std::string rests(int bars) {
    std::string out;
    for (int i = 0; i < bars; i++) {
        if (!out.empty()) out += " | ";
        out += ". . . . . . . . . . . . . . . .";
    }
    return out;
}

inline std::string repeat(std::string_view line, int times) {
    std::string out;
    for (int i = 0; i < times; i++) {
        if (!out.empty()) out += " | ";
        out += line;
    }
    return out;
}

}  // namespace synth
