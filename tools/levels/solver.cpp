/*
 * Plays one level in the physics simulation and searches, replays and scores tap sequences on it.
 * LevelRun builds the chunks, plate and character and turns the simulation's state into a
 * RunStatus, while settle() runs the frames between taps until things rest or the run is decided.
 * solve() walks a tree of tap prefixes, rebuilding a LevelRun for each, and puts the resulting
 * script text through replayScript() in several set-ups. randomFailShare() and
 * checkTutorialOrder() drive the same class with random taps and with a fixed order. A run has to
 * be ok() before it is stepped, and the character needs its landing frames before the first tap.
 */
#include "tools/levels/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/script.h"
#include "engine/platform/script_runner.h"
#include "engine/ui/sprite.h"
#include "tools/levels/game_replay.h"

namespace st::levels {
namespace {

constexpr float kHexaRadius = 26;
// Frames before the first tap: the character drops onto the top and comes to rest.
constexpr long kStartWait = 40;
// A solution must also hold with the play starting this many frames later.
constexpr long kShiftedStart = 7;
// The simulation's fastest speed must stay below this for six frames in a row before settle()
// calls it rest.
constexpr float kRestSpeed = 0.05f;  // m/s

// Upright box around a block. The lower edge is not kept, because ranking needs only the sides and
// the top.
struct Bounds {
    float minX, maxX, top;
};

// Gives the upright box of a turned sprite. A 140 by 70 block turned by 90 degrees has hw = 0.5 *
// (0 + 70) = 35 and hh = 0.5 * (140 + 0) = 70; the absolute values keep both positive at any
// angle.
Bounds boundsOf(const TileSprite& t) {
    // Blocks keep their authored size; the sprite's size is the shape's box.
    const eng::SceneObject& o = t.object();
    eng::Vec3 at = o.position();
    // Used as the size when the block carries no sprite.
    float w = 64, h = 70;
    if (auto* s = o.getComponent<eng::Sprite>()) {
        w = s->width;
        h = s->height;
    }
    float a = o.eulerAngles().z * 3.14159265f / 180.0f;
    float hw = 0.5f * (std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a)));
    float hh = 0.5f * (std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a)));
    return {at.x - hw, at.x + hw, at.y + hh};
}

}  // namespace

const char* statusName(RunStatus status) {
    switch (status) {
        case RunStatus::Running: return "running";
        case RunStatus::Cleared: return "cleared";
        case RunStatus::Passed: return "passed";
        case RunStatus::Failed: return "failed";
    }
    return "?";
}

// Missions are counted from 1, so kFirstMission itself is stage 1. verify and report look for
// scripts under this same name, so changing it orphans the kept files.
std::string solutionFile(int index) {
    char name[64];
    if (isMission(index))
        std::snprintf(name, sizeof name, "Solutions/Stage_%02d.txt", index - kFirstMission + 1);
    else
        std::snprintf(name, sizeof name, "Solutions/Pattern_%d.txt", index);
    return name;
}

// The text is both what is saved and what replayScript() parses. A start wait of 40 and one tap
// with a wait of 25 give "wait 40", "tap-object PATH", "wait 25" after the two header lines.
std::string Solution::script(int index) const {
    std::ostringstream s;
    if (isMission(index))
        s << "# Mission stage " << index - kFirstMission + 1 << " (Pattern_" << index << "): " << taps.size()
          << " taps that bring the character down onto the ground plate.\n";
    else
        s << "# Pattern_" << index << ": " << taps.size()
          << " taps that bring the character through the chunk onto the one below.\n";
    s << "# Written by st_levels solve; frame 1 is the first frame of the play.\n";
    s << "wait " << startWait << "\n";
    for (const auto& t : taps) s << "tap-object " << t.path << "\nwait " << t.waitAfter << "\n";
    return s.str();
}

// The plain set-up comes first and the whole game last. Callers stop at the first variant that
// disagrees, so the slowest one is reached only when the others held.
std::vector<RunVariant> solutionVariants(int index) {
    std::vector<RunVariant> variants = {{0, false}, {kShiftedStart, false}, {0, true}};
    if (isMission(index)) variants.push_back({0, false, true});
    return variants;
}

// The order of these calls is the point of sceneObjectsFirst: it decides whether the plate and
// character exist before the chunks' bodies. On an error the object is left half built, so callers
// must test ok() before using it.
LevelRun::LevelRun(const std::vector<std::filesystem::path>& roots, int index, bool sceneObjectsFirst)
    : sim_(std::make_unique<TowerSim>(roots)), index_(index) {
    sim_->play().stage = isMission(index) ? index - kFirstMission + 1 : 0;
    if (sceneObjectsFirst) {
        sim_->addGround();
        if (!sim_->addHexa(0)) error_ = "Prefab/Hexa: the character could not be made";
    }
    if (!sim_->addChunk(templatePath(index), error_)) return;
    // Taken before the start chunk is added below, because status() needs the bottom edge of the
    // level's own chunk, not that of the whole tower.
    chunkBottom_ = sim_->play().currentY;
    if (!isMission(index) && !sim_->addChunk(templatePath(0), error_)) return;
    if (sceneObjectsFirst) {
        sim_->placeGround();
    } else {
        sim_->addGround();
        if (!sim_->addHexa(0)) error_ = "Prefab/Hexa: the character could not be made";
    }
}

// Only reads the current state and runs no frame, so the answer can change after each step. A
// missing character counts as a failure.
RunStatus LevelRun::status() {
    eng::SceneObject* c = sim_->character();
    if (!c) return RunStatus::Failed;
    eng::Vec2 at = c->position().xy();
    TowerPlay& play = sim_->play();
    if (isMission(index_)) {
        if (play.outcome == PlayOutcome::Cleared) return RunStatus::Cleared;
        if (play.outcome == PlayOutcome::Failed || std::fabs(at.x) > 200) return RunStatus::Failed;
        return RunStatus::Running;
    }
    // Tested before the height: a character that fell down beside the tower is also below the
    // chunk's edge and would otherwise count as passed.
    if (play.leftColumn) return RunStatus::Failed;
    // The centre has to come within 26 + 6 = 32 units of the chunk's bottom edge, so a character
    // sitting on the chunk below passes although its centre is still above the edge.
    if (at.y < chunkBottom_ + kHexaRadius + 6) return RunStatus::Passed;
    return RunStatus::Running;
}

// The returned count becomes the tap's wait in the script, which is how a replay keeps the
// search's timing. If rest begins at frame 20, the sixth still frame is 25 and the result is 25;
// if nothing moves from the start, the default minimum makes it 12.
long LevelRun::settle(long minFrames, long maxFrames) {
    long n = 0, still = 0;
    while (n < maxFrames) {
        sim_->frame();
        n++;
        RunStatus s = status();
        if (s != RunStatus::Running) {
            // A pass is only counted once the character rests on the chunk below.
            if (s == RunStatus::Passed && sim_->fastestSpeed() > kRestSpeed && n < maxFrames) continue;
            break;
        }
        // Without this the tower could lie still for six frames and end the loop before the play
        // has judged the mission. The frame limit still applies.
        if (sim_->play().isWaitingForCheckGameClear) continue;  // the play's 2-second wait
        still = sim_->fastestSpeed() < kRestSpeed ? still + 1 : 0;
        if (n >= minFrames && still >= 6) break;
    }
    return n;
}

// Gives the digging order that solve() follows. Blocks that cannot be tapped right now are left
// out, so the list holds only for the current frame.
std::vector<TileSprite*> LevelRun::candidates() {
    eng::SceneObject* c = sim_->character();
    if (!c) return {};
    eng::Vec2 at = c->position().xy();
    struct Ranked {
        TileSprite* tile;
        int group;
        float key;
    };
    std::vector<Ranked> ranked;
    for (TileSprite* t : sim_->blocks()) {
        if (!sim_->canTap(t->object())) continue;
        Bounds b = boundsOf(*t);
        // A block is under the character when it reaches into the strip 13 units to either side of
        // its centre and its top is at most 1 unit above that centre. With the character at x = 0,
        // a block from 10 to 80 counts and one from 20 to 90 does not.
        bool under =
            b.minX < at.x + kHexaRadius * 0.5f && b.maxX > at.x - kHexaRadius * 0.5f && b.top <= at.y + 1;
        float centreX = 0.5f * (b.minX + b.maxX);
        // Blocks underneath are ordered by depth, the others by sideways distance plus twice the
        // height of their top above the character. One 60 aside and 35 higher gets 60 + 70 = 130
        // and comes after a lower one 100 aside.
        if (under)
            ranked.push_back({t, 0, at.y - b.top});
        else
            ranked.push_back({t, 1, std::fabs(centreX - at.x) + std::max(0.0f, b.top - at.y) * 2});
    }
    // A stable sort keeps equal blocks in the simulation's own order, so the same state gives the
    // same ranking and the search can be repeated.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.group != b.group ? a.group < b.group : a.key < b.key;
    });
    std::vector<TileSprite*> out;
    for (auto& r : ranked) out.push_back(r.tile);
    return out;
}

// The frame run here is not part of the count that settle() returns afterwards.
bool LevelRun::tap(TileSprite& block) {
    if (!sim_->tap(block.object())) return false;
    sim_->frame();
    return true;
}

// Returns Failed both for a script that could not be played and for a character that fell. In this
// function's own paths only the first kind fills `error`, so the text tells them apart.
RunStatus replayScript(const std::vector<std::filesystem::path>& roots, int index,
                       const std::string& scriptText, RunVariant variant, std::string* error) {
    // This path hands everything to the whole game, and the variant's other two fields are not
    // used.
    if (variant.throughGame) {
        if (!isMission(index)) {
            if (error) *error = "only a mission plays through the whole game";
            return RunStatus::Failed;
        }
        return replayThroughGame(roots, index - kFirstMission + 1, scriptText, error);
    }
    eng::ScriptParseResult parsed = eng::parseScript(scriptText);
    if (!parsed.ok()) {
        if (error) *error = parsed.error;
        return RunStatus::Failed;
    }
    LevelRun run(roots, index, variant.sceneObjectsFirst);
    if (!run.ok()) {
        if (error) *error = run.error();
        return RunStatus::Failed;
    }
    run.sim().frames(static_cast<int>(variant.extraStartFrames));
    eng::ScriptRunner runner(run.sim().engine(), std::move(parsed.commands), 1.0f / 60.0f);
    // The runner acts first and the frame follows, so a tap takes effect in the frame it is due. A
    // failure ends the loop at once, but a pass does not: the rest of the script is still played
    // and can still lose it.
    for (;;) {
        auto s = runner.beforeFrame();
        if (s == eng::ScriptRunner::Status::Failed) {
            if (error) *error = runner.error();
            return RunStatus::Failed;
        }
        if (s != eng::ScriptRunner::Status::Running) break;
        run.sim().frame();
        if (run.status() == RunStatus::Failed) return RunStatus::Failed;
    }
    // The script's last wait covers the play's judgement; a little more for a shifted start.
    if (run.status() == RunStatus::Running) run.settle(0, 180 + variant.extraStartFrames);
    return run.status();
}

// The simulation's state is not saved, so each node of the search replays its whole prefix from
// the start. The budget counts these replays, not the extra ones made for the variants, so the
// real work is several times higher.
SolveResult solve(const std::vector<std::filesystem::path>& roots, int index, int maxEvaluations) {
    SolveResult result;
    // At most four blocks are tried after each prefix. Three taps already make up to 1 + 4 + 16 +
    // 64 = 85 prefixes, which is why the ranking matters.
    const int kBranching = 4;
    // Replays a prefix of taps (by path) from the start, recording the waits; the run is left
    // after the last tap's settling. Returns null when a tap could not be made.
    auto replay = [&](const std::vector<std::string>& paths, Solution& out) -> std::unique_ptr<LevelRun> {
        auto run = std::make_unique<LevelRun>(roots, index);
        if (!run->ok()) return nullptr;
        out = {};
        out.startWait = kStartWait;
        run->sim().frames(kStartWait);
        for (const auto& p : paths) {
            eng::SceneObject* o = run->sim().engine().find(p);
            // Script paths may name the block's tap point, a child called "Tap"; the TileSprite
            // sits on its parent.
            eng::SceneObject* block = o && o->name() == "Tap" ? o->parent() : o;
            TileSprite* t = block ? block->getComponent<TileSprite>() : nullptr;
            if (!t || !run->sim().canTap(*block) || !run->tap(*t)) return nullptr;
            long waited = run->settle();
            out.taps.push_back({p, waited});
            // Taps after a decided run would be meaningless, so `out` then holds only the ones
            // really made.
            if (run->status() != RunStatus::Running) break;
        }
        result.evaluations++;
        return run;
    };
    std::function<bool(std::vector<std::string>&)> dfs = [&](std::vector<std::string>& prefix) -> bool {
        if (result.evaluations >= maxEvaluations) return false;
        Solution here;
        auto run = replay(prefix, here);
        if (!run) return false;
        RunStatus s = run->status();
        // Kept as paths, not pointers, because the blocks are destroyed with the run before the
        // search goes deeper.
        std::vector<std::string> next;
        if (s == RunStatus::Running)
            for (TileSprite* t : run->candidates()) {
                next.push_back(TowerSim::tapPath(t->object()));
                if (static_cast<int>(next.size()) == kBranching) break;
            }
        // One engine at a time: the game's singletons are found per run.
        run.reset();
        if (s == RunStatus::Failed) return false;
        // The script itself must replay to the same end however the play is set up; a prefix that
        // already drops the character in one of the set-ups is not worth extending.
        std::string text = here.script(index);
        bool done = s == RunStatus::Cleared || s == RunStatus::Passed;
        // A finished sequence must end the same way in each variant, while an unfinished prefix
        // only must not fail in those tried. This cuts a fragile branch before its children cost
        // anything.
        for (const RunVariant& v : solutionVariants(index)) {
            if (!done && v.extraStartFrames == 0 && !v.sceneObjectsFirst && !v.throughGame)
                continue;  // `run`
            // The whole game costs more; it judges only whole solutions.
            if (!done && v.throughGame) continue;
            RunStatus rs = replayScript(roots, index, text, v);
            if (done ? rs != s : rs == RunStatus::Failed) return false;
        }
        if (done) {
            result.found = true;
            result.solution = here;
            return true;
        }
        // The prefix is shared by the whole recursion, so each tap is taken off again before the
        // next one is tried. The budget is tested here too, to leave the loop without starting
        // siblings.
        for (const auto& p : next) {
            prefix.push_back(p);
            if (dfs(prefix)) return true;
            prefix.pop_back();
            if (result.evaluations >= maxEvaluations) return false;
        }
        return false;
    };
    std::vector<std::string> prefix;
    dfs(prefix);
    return result;
}

// Seeds depend only on the run number, so repeating the call gives the same share. The standard
// fixes the generator but not the distribution, so another standard library may draw other blocks.
// A level that cannot be built counts as failing completely.
double randomFailShare(const std::vector<std::filesystem::path>& roots, int index, int runs) {
    int failed = 0;
    for (int r = 0; r < runs; r++) {
        std::mt19937 rng(static_cast<unsigned>(1000 + r));
        LevelRun run(roots, index);
        if (!run.ok()) return 1.0;
        run.sim().frames(kStartWait);
        RunStatus s = RunStatus::Running;
        // The limit bounds a run that neither ends nor runs out of blocks.
        for (int taps = 0; taps < 200 && s == RunStatus::Running; taps++) {
            // A naive digger: any block under the character (at any depth); when there is none,
            // one of the three nearest blocks.
            std::vector<TileSprite*> options;
            eng::Vec2 at = run.sim().character()->position().xy();
            std::vector<TileSprite*> ranked = run.candidates();
            for (TileSprite* t : ranked) {
                Bounds b = boundsOf(*t);
                if (b.top <= at.y + 1 && b.minX < at.x + kHexaRadius * 0.5f &&
                    b.maxX > at.x - kHexaRadius * 0.5f)
                    options.push_back(t);
            }
            for (std::size_t k = 0; options.empty() && k < ranked.size() && k < 3; k++)
                options.push_back(ranked[k]);
            if (options.empty()) break;
            std::uniform_int_distribution<std::size_t> pick(0, options.size() - 1);
            if (!run.tap(*options[pick(rng)])) break;
            run.settle();
            s = run.status();
        }
        if (s == RunStatus::Running) run.settle(0, 240), s = run.status();
        // A run that is still undecided here counts as failed too, so the share includes orders
        // that get stuck. With 30 runs of which 12 do not end well the result is 0.4.
        if (s != RunStatus::Cleared && s != RunStatus::Passed) failed++;
    }
    return runs ? static_cast<double>(failed) / runs : 0.0;
}

// An empty list means the tutorial works. It stops at the first step that goes wrong, since later
// steps depend on the earlier blocks being gone.
std::vector<std::string> checkTutorialOrder(const std::vector<std::filesystem::path>& roots) {
    std::vector<std::string> out;
    const std::string path = templatePath(kTutorial);
    LevelRun run(roots, kTutorial);
    if (!run.ok()) return {path + ": " + run.error()};
    run.sim().frames(kStartWait);
    Pattern* chunk = nullptr;
    // The run also holds the start chunk's blocks, so the tutorial's chunk is found through the
    // name of a block's parent.
    for (TileSprite* t : run.sim().blocks())
        if (t->object().parent()->name() == "Pattern_55")
            chunk = t->object().parent()->getComponent<Pattern>();
    if (!chunk || chunk->tiles.size() < 3) return {path + ": the tutorial needs at least three blocks"};
    float startY = run.sim().character()->position().y;
    for (int step = 0; step < 3; step++) {
        // Takes the front of the list at each step, and so counts on a broken block leaving the
        // list to make the next one the front.
        TileSprite* first = chunk->tiles.front().get();
        std::string name = first ? first->object().name() : "?";
        if (!first || !run.sim().canTap(first->object()) || !run.tap(*first)) {
            out.push_back(path + ": block '" + name + "' (tutorial step " + std::to_string(step + 1) +
                          ") cannot be tapped where it is shown");
            return out;
        }
        run.settle();
        if (run.sim().play().leftColumn) {
            out.push_back(path + ": breaking block '" + name + "' (tutorial step " +
                          std::to_string(step + 1) + ") lets the character fall off the column");
            return out;
        }
    }
    float dropped = startY - run.sim().character()->position().y;
    // Ten units of slack allow for how the character comes to rest: with 70-unit floors the drop
    // must be at least 210 - 10 = 200.
    if (dropped < 3 * kFloorHeight - 10)
        out.push_back(path + ": the three tutorial blocks bring the character down only " +
                      std::to_string(static_cast<int>(dropped)) + " units, not three floors");
    return out;
}

}  // namespace st::levels
