/*
 * Tests the sound synthesizer at two levels: the finished WAV files and the parts that make them.
 * The parameterized clip tests read each file named in `kClips` from the build content and measure
 * format, length, level and ends, using helpers that work in 16-bit sample steps. The tool tests
 * run the synthesizer as a process and compare its output with those same built files. The rest
 * call the score, instrument, reverb and song code directly, with numbers that can be worked out
 * by hand. Music is expected to loop, so sound that passes the end must return at the start.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tools/synth/effects.h"
#include "tools/synth/instruments.h"
#include "tools/synth/score.h"
#include "tools/synth/song.h"
#include "tools/synth/wav_writer.h"

namespace {

namespace fs = std::filesystem;

// The size of the most negative 16-bit sample, taken as 0 dBFS.
constexpr double kFull = 32768.0;

struct ClipCase {
    const char* folder;
    const char* name;
    double minSeconds, maxSeconds;
    // The folder decides whether a clip is music, and with that which peak limit and which end
    // check apply. The std::string is needed to compare the text and not the pointers.
    bool loops() const { return std::string(folder) == "BGM"; }
};

// The order matters: `RendersTheSameBytesEveryTime` picks entries 0, 1 and 7 by index, meaning
// BGM_Title, BGM_InGame and SE_Cheer_1. A row inserted before them would make that test look for
// the wrong files.
const ClipCase kClips[] = {
    {"BGM", "BGM_Title", 20, 40},    {"BGM", "BGM_InGame", 20, 40},    {"BGM", "BGM_Result", 20, 40},
    {"SE", "SE_Tap", 0.03, 0.2},     {"SE", "SE_Bound", 0.1, 0.6},     {"SE", "SE_Bound2", 0.1, 0.6},
    {"SE", "SE_Button", 0.02, 0.3},  {"SE", "SE_Cheer_1", 1.0, 2.0},   {"SE", "SE_Whistle2", 0.5, 1.2},
    {"SE", "SE_Gameover", 1.0, 2.2}, {"SE", "SE_GachaRoll", 1.0, 2.2}, {"SE", "SE_GachaTurn", 0.3, 1.0},
    {"SE", "SE_Item", 0.6, 1.6},     {"SE", "SE_LevelUp_2", 0.6, 1.6}, {"SE", "SE_NewRecord", 1.0, 2.2},
};

fs::path clipFile(const fs::path& root, const ClipCase& c) {
    return root / "Audio" / c.folder / (std::string(c.name) + ".wav");
}

struct Wav {
    SF_INFO info{};
    std::vector<std::vector<double>> channels;  // in 16-bit steps
    // Looks at the first channel alone, which is enough because `readWav` deals samples out
    // evenly; zero when the file couldn't be read.
    std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

/// Reads a WAV through libsndfile (as the game does), or fails the test.
Wav readWav(const fs::path& file) {
    Wav w;
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &w.info);
    if (!sf) {
        // No handle exists after a failed open, so the null argument asks libsndfile for its last
        // general error. ADD_FAILURE doesn't stop the test, so callers go on with an empty Wav and
        // must check for that before they use a channel.
        ADD_FAILURE() << "cannot open " << file << ": " << sf_strerror(nullptr);
        return w;
    }
    std::vector<short> pcm(static_cast<std::size_t>(w.info.frames * w.info.channels));
    sf_readf_short(sf, pcm.data(), w.info.frames);
    sf_close(sf);
    w.channels.assign(static_cast<std::size_t>(w.info.channels), {});
    // The samples arrive interleaved, so sample i belongs to channel i modulo the channel count:
    // in stereo, 0, 2, 4 go left and 1, 3, 5 go right.
    for (std::size_t i = 0; i < pcm.size(); i++)
        w.channels[i % static_cast<std::size_t>(w.info.channels)].push_back(pcm[i]);
    return w;
}

// The divisor is at least 1, so an empty list gives 0 and not a division of zero by zero.
double rms(const std::vector<double>& x) {
    double e = 0;
    for (double v : x) e += v * v;
    return std::sqrt(e / static_cast<double>(std::max<std::size_t>(x.size(), 1)));
}

// Converts an amplitude in 16-bit steps to decibels below full scale: 16384 steps give about
// -6.02. The tiny floor keeps silence from becoming minus infinity.
double dbfs(double steps) { return 20 * std::log10(std::max(steps, 1e-9) / kFull); }

/// A loop seam is clean when, across it, the wave jumps and bends no more than it does just beside it.
/// Returns what is wrong, or an empty string.
std::string seamFault(const std::vector<double>& x) {
    const std::size_t n = x.size(), w = 1024;
    // Reads the clip as a ring, so -1 is the last sample and n is the first again. The remainder
    // of a negative number is negative in C++, hence the added n and the second modulo.
    auto at = [&](long i) { return x[static_cast<std::size_t>((i % long(n) + long(n)) % long(n))]; };
    std::vector<double> steps, bends;
    for (long i = -long(w); i < long(w); i++) {
        // Leaving these out keeps the seam from raising the very limits it is measured against.
        if (i == -1 || i == 0) continue;  // the pairs that straddle the seam
        steps.push_back(at(i) - at(i - 1));
        bends.push_back(at(i + 1) - 2 * at(i) + at(i - 1));
    }
    double jump = std::fabs(at(0) - at(-1));
    double bendIn = std::fabs(at(0) - 2 * at(-1) + at(-2)), bendOut = std::fabs(at(1) - 2 * at(0) + at(-1));
    // The limit scales with how lively the wave is near the seam, and the extra 8 steps leave room
    // for rounding in quiet passages, where the rms is close to 0.
    if (jump > 4 * rms(steps) + 8) return "jump of " + std::to_string(jump) + " across the seam";
    if (std::max(bendIn, bendOut) > 6 * rms(bends) + 8)
        return "slope breaks across the seam by " + std::to_string(std::max(bendIn, bendOut));
    return "";
}

TEST(SynthSeamCheckTest, TellsAWholeCycleFromABrokenOne) {
    // The broken cases reach different checks. 40.1 cycles end far from zero, so the wave jumps by
    // roughly 4665 steps. 40.5 cycles end near zero but with the slope reversed, so the jump
    // passes and the bend is caught. The kink adds 2400 steps to the sample before the last: it
    // also raises the rms of the nearby bends to about 119, yet the limit of roughly 720 is still
    // well below 2400.
    struct Case {
        double cycles;
        double bend;  // a kink in the slope just before the end
        bool clean;
    } cases[] = {{40, 0, true}, {40.5, 0, false}, {40.1, 0, false}, {40, 0.3, false}};
    for (const auto& c : cases) {
        const std::size_t n = 44100;
        std::vector<double> x(n);
        for (std::size_t i = 0; i < n; i++)
            x[i] = 8000 * std::sin(2 * M_PI * c.cycles * static_cast<double>(i) / n) +
                   (i == n - 2 ? c.bend * 8000 : 0);
        EXPECT_EQ(seamFault(x).empty(), c.clean)
            << c.cycles << " cycles, bend " << c.bend << ": " << seamFault(x);
    }
}

// GoogleTest finds this through the namespace of ClipCase, so it has to stay beside that type;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class SoundClipTest : public testing::TestWithParam<ClipCase> {
protected:
    // Loaded when the fixture is built, once for each test and clip. If the file can't be opened
    // the body still runs, with no channels.
    Wav wav_ = readWav(clipFile(ST_BUILD_CONTENT_DIR, GetParam()));
};

TEST_P(SoundClipTest, Is16BitPcmAt44100OfItsLength) {
    const ClipCase& c = GetParam();
    // An exact match on the whole format word, so a different container, sample width or
    // byte-order flag fails too.
    EXPECT_EQ(wav_.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav_.info.samplerate, 44100);
    EXPECT_TRUE(wav_.info.channels == 1 || wav_.info.channels == 2) << wav_.info.channels;
    double seconds = static_cast<double>(wav_.frames()) / 44100.0;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
}

TEST_P(SoundClipTest, LevelsAreWithinTheirBandsWithoutDc) {
    const ClipCase& c = GetParam();
    ASSERT_FALSE(wav_.channels.empty());
    double peak = 0;
    for (const auto& ch : wav_.channels) {
        for (double v : ch) peak = std::max(peak, std::fabs(v));
        double mean = 0;
        for (double v : ch) mean += v;
        mean /= static_cast<double>(ch.size());
        // The limit is about 6.5 steps of mean offset; the -40 dBFS floor below corresponds to an
        // rms of about 328 steps. Both are tested per channel, so one silent side of a stereo clip
        // is noticed, while the peak is taken over all channels together.
        EXPECT_LT(std::fabs(mean), 0.0002 * kFull) << "DC offset";
        EXPECT_GT(dbfs(rms(ch)), -40) << "nearly silent";
    }
    // Effects may reach -1 dBFS; music stays near -6 so effects stand out over it.
    EXPECT_LE(dbfs(peak), c.loops() ? -5.5 : -0.99);
    if (c.loops()) {
        EXPECT_GT(dbfs(peak), -12) << "music far quieter than intended";
    }
}

TEST_P(SoundClipTest, LoopsJoinSmoothlyAndEffectsStartAndEndAtZero) {
    // Also keeps `front` and `back` below from being called on an empty channel.
    ASSERT_GT(wav_.frames(), 1000u);
    for (const auto& ch : wav_.channels) {
        if (GetParam().loops()) {
            EXPECT_EQ(seamFault(ch), "");
        } else {
            // 32 steps are 1/1024 of full scale, about -60 dBFS.
            EXPECT_LE(std::fabs(ch.front()), 32) << "starts with a click";
            EXPECT_LE(std::fabs(ch.back()), 32) << "ends with a click";
        }
    }
}

// The generated name becomes part of the test's name, so clip names must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllClips, SoundClipTest, testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Renders two clips afresh and compares them byte by byte with those in the build content. A
// missing file reads as empty, so the check that `fresh` has content prevents two absent files
// from passing as equal. EXPECT_TRUE on the comparison avoids printing whole WAV files when it
// fails.
TEST(SynthToolTest, RendersTheSameBytesEveryTime) {
    eng::test::TempDir dir;
    auto run = eng::test::runProcess(ST_SYNTH, {(dir / "out").string(), "SE_Cheer_1", "BGM_InGame"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& c : {kClips[1], kClips[7]}) {
        auto fresh = bytesOf(clipFile(dir / "out", c));
        EXPECT_FALSE(fresh.empty()) << c.name;
        EXPECT_TRUE(fresh == bytesOf(clipFile(ST_BUILD_CONTENT_DIR, c))) << c.name << " differs between runs";
    }
    EXPECT_FALSE(fs::exists(clipFile(dir / "out", kClips[0]))) << "rendered a clip it was not asked for";
}

TEST(SynthToolTest, RefusesBadInvocations) {
    eng::test::TempDir dir;
    dir.write("file", "x");
    // Exit code 2 stands for bad arguments and 1 for a failure to write. The last case puts a
    // regular file where the output folder should go, so the folder can't be created.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{}, 2, "usage"},
        {{(dir / "out").string(), "SE_Nope"}, 2, "no clip named 'SE_Nope'"},
        {{(dir / "file").string(), "SE_Tap"}, 1, "cannot create"},
    };
    for (const auto& c : cases) {
        auto run = eng::test::runProcess(ST_SYNTH, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    // Shows that clip names are checked before the output folder is made.
    EXPECT_FALSE(fs::exists(dir / "out")) << "wrote something despite a bad clip name";
}

TEST(SynthToolTest, AClipIsNeverWrittenThroughALinkAtItsTemporaryName) {
    eng::test::TempDir dir, outside;
    const auto victim = outside.write("victim.txt", "not yours");
    const auto file = dir / "SE/SE_Tap.wav";
    std::filesystem::create_directories(file.parent_path());
    // The link occupies the `.part` name beside the target, so writing straight through it would
    // change `victim.txt`.
    std::filesystem::create_symlink(victim, file.string() + ".part");
    synth::Clip clip;
    clip.channels.assign(1, synth::Mono(10, 0.5f));
    std::string error;
    ASSERT_TRUE(synth::writeWav(file, clip, error)) << error;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    // A 44 byte WAV header plus 10 mono samples of 2 bytes each.
    EXPECT_EQ(std::filesystem::file_size(file), 44u + 20u);
}

TEST(SynthScoreTest, NoteNamesAndChords) {
    struct Case {
        const char* name;
        // The numbers follow 12 * (octave + 1) + semitone: F#5 is 72 + 6 = 78. An accidental
        // doesn't change the octave, so Cb4 is 60 - 1 = 59, the same key as B3.
        int midi;
    } notes[] = {{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"Cb4", 59}, {"G0", 19}};
    for (const auto& n : notes) EXPECT_EQ(synth::midiOf(n.name), n.midi) << n.name;
    for (const char* bad : {"H4", "C", "C#", "c4", "C44", "Bx3", ""})
        EXPECT_THROW(synth::midiOf(bad), std::invalid_argument) << bad;
    // Close voicing from a floor: Dm from C4 is D4 F4 A4 D5; F7 from E4 starts on the seventh.
    EXPECT_EQ(synth::voicing(synth::chordOf("Dm"), 60, 4), (std::vector<int>{62, 65, 69, 74}));
    // The floor itself counts as allowed: 63 is a note of F7, so the voicing starts on it and not
    // above it.
    EXPECT_EQ(synth::voicing(synth::chordOf("F7"), 63, 3), (std::vector<int>{63, 65, 69}));
    EXPECT_THROW(synth::chordOf("Cdim"), std::invalid_argument);
}

// A dash lengthens the note before it, a dot is a rest and the second argument is the steps
// required in each bar. C5 with two dashes lasts 3 steps, and E5 opens the second bar at step 4.
// The refused lines have a first bar of 3 steps and a second bar of 5.
TEST(SynthScoreTest, LinesHoldRestAndRefuseASlippedStep) {
    auto line = synth::parseLine("C5 - - . | E5 . G5 -", 4);
    ASSERT_EQ(line.events.size(), 3u);
    EXPECT_EQ(line.steps, 8);
    EXPECT_EQ(line.events[0].length, 3);
    EXPECT_EQ(line.events[1].step, 4);
    EXPECT_EQ(line.events[1].length, 1);
    EXPECT_EQ(line.events[2].length, 2);
    EXPECT_THROW(synth::parseLine("C5 - - | E5 . G5 -", 4), std::invalid_argument);
    EXPECT_THROW(synth::parseLine("C5 - - . | E5 . G5 - .", 4), std::invalid_argument);
}

TEST(SynthInstrumentTest, PluckedStringsAreInTune) {
    for (int midi : {45, 57, 64, 69, 76, 84}) {
        double f = synth::hz(midi);
        synth::Mono s = synth::pluck(f, 1.0, 1.0f, 7, 1.5, 0.5);
        // The period is the lag of best self-similarity near the expected one, refined parabolically.
        double expected = 44100.0 / f;
        // Sums 10000 products of the signal with itself shifted by `lag`; starting at sample 2000
        // skips the first 45 ms, the attack.
        auto corr = [&](int lag) {
            double sum = 0;
            for (std::size_t i = 2000; i < 12000; i++)
                sum += double(s[i]) * s[i + static_cast<std::size_t>(lag)];
            return sum;
        };
        int best = static_cast<int>(expected);
        // The search stays within 10 percent of the expected period, because a periodic wave
        // matches itself just as well at twice the period.
        for (int lag = static_cast<int>(expected * 0.9); lag <= static_cast<int>(expected * 1.1) + 1; lag++)
            if (corr(lag) > corr(best)) best = lag;
        double a = corr(best - 1), b = corr(best), c = corr(best + 1);
        // Takes the top of the parabola through the three sums around the best lag. With a = 8, b
        // = 10, c = 9 the shift is 0.5 * -1 / -3, about 0.17 towards the larger neighbour. Whole
        // lags would be too coarse: at MIDI 84 the period is about 42 samples, so one sample is
        // some 41 cents against a limit of 5.
        double period = best + 0.5 * (a - c) / (a - 2 * b + c);
        double cents = 1200 * std::log2(expected / period);
        EXPECT_LT(std::fabs(cents), 5) << "MIDI " << midi << " is off by " << cents << " cents";
    }
}

TEST(SynthEffectsTest, LoopedEffectsRingFromTheEndIntoTheStart) {
    // Steady state on a loop means rotating the input only rotates the output.
    const std::size_t n = 2 * 44100, shift = 30000;
    synth::Stereo in(n), rotated(n);
    // Single-sample clicks close to the end, so most of their ringing has to cross into the start.
    // In the rotated copy the click at 85200 lies at 55200, well away from the end.
    for (std::size_t i : {n - 3000, n - 2000, n - 500}) in.left[i] = in.right[i] = 1.0f;
    for (std::size_t i = 0; i < n; i++) {
        rotated.left[i] = in.left[(i + shift) % n];
        rotated.right[i] = in.right[(i + shift) % n];
    }
    // Two separate reverbs with equal settings, since a shared one would carry the first run's
    // ringing into the second.
    synth::Reverb a(0.6, 0.4), b(0.6, 0.4);
    synth::Stereo out = synth::processLooped(in, a), out2 = synth::processLooped(rotated, b);
    double peak = 0, worst = 0, start = 0;
    for (std::size_t i = 0; i < n; i++) {
        peak = std::max(peak, double(std::fabs(out.left[i])));
        worst = std::max(worst, double(std::fabs(out2.left[i] - out.left[(i + shift) % n])));
        // The first tenth of a second has no input of its own, so what is heard there came round
        // from the end.
        if (i < 4410) start = std::max(start, double(std::fabs(out.right[i])));
    }
    EXPECT_LT(worst, 1e-3 * peak);
    EXPECT_GT(start, 0.05 * peak) << "the tail of the end did not reach the start";
}

TEST(SynthSongTest, WhatRingsPastTheEndSoundsAtTheStart) {
    synth::Song song(120, 0, {"C"}, 1);
    synth::Stereo bus = song.bus();
    synth::Voice v;
    v.sine = 1;
    v.amp = {0.005, 0.1, 0.8, 0.3};
    // One bar of four beats at 120 a minute lasts 2 s, or 88200 frames. The single note is on the
    // last step, so its release runs beyond the bar. Everything before it is a rest, which means
    // sound in the first 4410 frames can come from the wrap alone, and the frame count shows that
    // the bus didn't grow to hold it.
    song.notes(
        bus, ". . . . . . . . . . . . . . . C4",
        [&](double f, double g, float vel, std::uint32_t s) { return synth::play(v, f, g, vel, s); }, 1, 0);
    double start = 0;
    for (std::size_t i = 0; i < 4410; i++) start = std::max(start, double(std::fabs(bus.left[i])));
    EXPECT_GT(start, 0.05) << "the release of the last note was dropped instead of wrapped";
    EXPECT_EQ(bus.frames(), 88200u);
}

}  // namespace
