#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/levels/tower_sim.h"

namespace st::levels {

/// How a level run ends: a mission cleared by the play's ground-plate check, an endless chunk
/// passed (the character came down through its bottom edge without leaving the column), or a
/// failure (the character left the tower).
enum class RunStatus { Running, Cleared, Passed, Failed };
const char* statusName(RunStatus status);

/// One tap of a solution: the script path of the block's tap point, then frames to wait.
struct SolutionTap {
    std::string path;
    long waitAfter = 0;
};

/// A tap sequence as an input script plays it: wait `startWait` frames, then each tap and its wait.
struct Solution {
    long startWait = 0;
    std::vector<SolutionTap> taps;
    /// The script text (docs/SCRIPTS.md), with a header comment.
    std::string script(int index) const;
};

/// Ways a real play may differ from the checker's while running the same script: the play may
/// start later, and the scene's character and ground plate exist before the tower's chunks are made
/// (the order in which Box2D meets bodies decides the order of its contacts).
struct RunVariant {
    long extraStartFrames = 0;
    bool sceneObjectsFirst = false;
    /// A mission played in the whole game (the real tower scene and its managers) instead.
    bool throughGame = false;
};

/// The variants every kept solution of template `index` must clear in: as the checker builds it,
/// 7 frames later, with the character and plate made first, and for a mission through the whole
/// game.
std::vector<RunVariant> solutionVariants(int index);

/// A level as its play sets it up, on a fresh engine: a mission tower alone on the ground plate;
/// any other chunk above the start chunk (what it must be passed onto), both on the plate. The
/// character starts 70 units above the top at x = 0.
class LevelRun {
public:
    LevelRun(const std::vector<std::filesystem::path>& roots, int index, bool sceneObjectsFirst = false);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    TowerSim& sim() { return *sim_; }
    RunStatus status();
    /// Runs frames until nothing moves (at least `minFrames`), the run is decided, or `maxFrames`
    /// passed; returns the frames run.
    long settle(long minFrames = 12, long maxFrames = 240);
    /// Tappable blocks ranked for digging: those under the character first (nearest first), then
    /// the others by distance.
    std::vector<TileSprite*> candidates();
    /// Taps the block and runs the tap's frame; false when it cannot be tapped.
    bool tap(TileSprite& block);

private:
    std::unique_ptr<TowerSim> sim_;
    int index_;
    float chunkBottom_ = 0;
    std::string error_;
};

/// Plays a solution script from the start through the engine's script runner (the script text
/// itself, parsed as the game parses it), set up as `variant` says; the status when the script has
/// ended.
RunStatus replayScript(const std::vector<std::filesystem::path>& roots, int index,
                       const std::string& scriptText, RunVariant variant = {}, std::string* error = nullptr);

struct SolveResult {
    bool found = false;
    Solution solution;
    int evaluations = 0;
};

/// Searches tap sequences, depth first with the digging order as a guide, on the deterministic
/// simulation; a candidate counts only when its script replays to the same end in every one of
/// solutionVariants(), so small differences in how a real play starts do not matter.
SolveResult solve(const std::vector<std::filesystem::path>& roots, int index, int maxEvaluations = 600);

/// Plays `runs` random tap orders (a uniformly drawn tappable block each time, seeded by the run
/// number) and gives the share that fail.
double randomFailShare(const std::vector<std::filesystem::path>& roots, int index, int runs);

/// For the tutorial chunk: breaking the first three blocks of its list, in order, brings the
/// character down three floors and keeps it on the column; each is on the screen and tappable.
std::vector<std::string> checkTutorialOrder(const std::vector<std::filesystem::path>& roots);

/// Where a template's solution script lives: "Solutions/Stage_05.txt" for mission stage 5,
/// "Solutions/Pattern_12.txt" for the others.
std::string solutionFile(int index);

}  // namespace st::levels
