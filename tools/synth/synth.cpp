// Writes the game's sound clips as WAV files: st_synth <output folder> [clip name...]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/synth/bgm_in_game.h"
#include "tools/synth/bgm_result.h"
#include "tools/synth/bgm_title.h"
#include "tools/synth/mastering.h"
#include "tools/synth/se_play.h"
#include "tools/synth/se_rewards.h"
#include "tools/synth/wav_writer.h"

namespace {

using namespace synth;

// One clip to produce: render builds the raw samples, while folder and name give the output path
// and name is also what the command line matches. loops picks the finishing step and the loudness
// window.
struct Recipe {
    const char* folder;
    const char* name;
    Clip (*render)();
    bool loops;
};

// With no names on the command line, the clips are made and reported in this order.
const Recipe kRecipes[] = {
    {"BGM", "BGM_Title", titleTheme, true},         {"BGM", "BGM_InGame", inGameTheme, true},
    {"BGM", "BGM_Result", resultTheme, true},       {"SE", "SE_Tap", tapEffect, false},
    {"SE", "SE_Bound", boundEffect, false},         {"SE", "SE_Bound2", bound2Effect, false},
    {"SE", "SE_Button", buttonEffect, false},       {"SE", "SE_Cheer_1", cheerEffect, false},
    {"SE", "SE_Whistle2", whistleEffect, false},    {"SE", "SE_Gameover", gameOverEffect, false},
    {"SE", "SE_GachaRoll", gachaRollEffect, false}, {"SE", "SE_GachaTurn", gachaTurnEffect, false},
    {"SE", "SE_Item", itemEffect, false},           {"SE", "SE_LevelUp_2", levelUpEffect, false},
    {"SE", "SE_NewRecord", newRecordEffect, false},
};

// What one clip leaves for main to print: the summary line when ok, the error text otherwise.
struct Outcome {
    bool ok = false;
    std::string message;
};

// Renders, finishes, writes and measures one clip. An exception from the recipe becomes a failed
// Outcome here, because one that escaped a worker thread would end the whole program. For SE_Tap
// the file is Audio/SE/SE_Tap.wav under out.
Outcome make(const Recipe& r, const std::filesystem::path& out) {
    Clip clip;
    try {
        clip = r.render();
    } catch (const std::exception& e) {
        return {false, std::string("st_synth: ") + r.name + ": bad recipe: " + e.what()};
    }
    if (r.loops)
        finishLoop(clip);
    else
        finishEffect(clip);
    std::string error;
    auto file = out / "Audio" / r.folder / (std::string(r.name) + ".wav");
    if (!writeWav(file, clip, error)) return {false, "st_synth: " + error};
    char line[160];
    // Measured after finishing, so the figures describe the samples that were written. A peak or
    // loudness of zero prints as -200.0, the floor of gainToDb.
    std::snprintf(line, sizeof line, "%-14s %6.2f s  peak %6.1f dBFS  loudness %6.1f dBFS", r.name,
                  secondsOf(clip.frames()), gainToDb(peakOf(clip)),
                  gainToDb(loudnessOf(clip, (r.loops ? kMusicLevel : kEffectLevel).windowSeconds)));
    return {true, line};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: st_synth <output folder> [clip name...]\n");
        return 2;
    }
    std::vector<const Recipe*> chosen;
    for (int i = 2; i < argc; i++) {
        const Recipe* found = nullptr;
        for (const auto& r : kRecipes)
            if (argv[i] == std::string(r.name)) found = &r;
        // An unknown name stops the run before anything is rendered.
        if (!found) {
            std::fprintf(stderr, "st_synth: no clip named '%s'\n", argv[i]);
            return 2;
        }
        // A name given twice is made once, so two workers never write the same file.
        if (std::find(chosen.begin(), chosen.end(), found) == chosen.end()) chosen.push_back(found);
    }
    if (chosen.empty())
        for (const auto& r : kRecipes) chosen.push_back(&r);
    // Clips are independent; rendering them side by side keeps the build step short.
    std::vector<Outcome> outcomes(chosen.size());
    // Each worker takes the next free index until none is left. No index is handed out twice, and
    // outcomes already has its full size, so workers write to separate elements without a lock.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < chosen.size();) outcomes[i] = make(*chosen[i], argv[1]);
    };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 worker; 16
    // becomes 8.
    unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < count; i++) workers.emplace_back(work);
    for (auto& w : workers) w.join();
    bool ok = true;
    // Printed after the joins, in the order chosen rather than the order finished. One failed clip
    // doesn't stop the others, but makes the exit code 1.
    for (const auto& o : outcomes) {
        std::fprintf(o.ok ? stdout : stderr, "%s\n", o.message.c_str());
        ok = ok && o.ok;
    }
    return ok ? 0 : 1;
}
