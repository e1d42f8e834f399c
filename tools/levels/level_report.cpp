#include "tools/levels/level_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tools/levels/tower_sim.h"

namespace st::levels {
namespace {

std::string percent(double share) {
    return std::to_string(static_cast<int>(std::lround(share * 100))) + " %";
}

const TemplateStats* find(const std::vector<TemplateStats>& stats, int index) {
    for (const auto& s : stats)
        if (s.index == index) return &s;
    return nullptr;
}

std::string kindOf(int index) {
    if (index == 0) return "start";
    if (index == kTutorial) return "tutorial";
    if (isMission(index)) return "mission " + std::to_string(index - kFirstMission + 1);
    return "endless";
}

}  // namespace

std::vector<int> difficultyDips(const std::vector<TemplateStats>& stats) {
    std::vector<int> dips;
    for (int i = kFirstMission + 1; i <= kLastMission; i++) {
        const TemplateStats* a = find(stats, i - 1);
        const TemplateStats* b = find(stats, i);
        if (a && b && b->failShare + 1e-9 < a->failShare) dips.push_back(i - kFirstMission + 1);
    }
    return dips;
}

std::string levelsReport(const std::vector<TemplateStats>& stats, int randomRuns) {
    std::ostringstream s;
    s << "# Levels\n\n"
      << "The chunk templates `Prefab/Pattern/Pattern_0` to `Pattern_55`, as the level checker sees them. "
         "This page\n"
      << "is written by `st_levels report` (tools/levels); do not edit it by hand. How the towers are built "
         "and\n"
      << "checked is in [TOWER.md](TOWER.md).\n\n"
      << "![Every chunk template](images/levels_contact_sheet.png)\n\n"
      << "## Mission stages\n\n"
      << "Each mission is one tower on the ground plate. *Taps* is the length of the kept solution\n"
      << "(`content/Solutions/Stage_NN.txt`); *random fail* is the share of " << randomRuns
      << " random digging orders in which the character\n"
      << "falls off: each tap breaks a block drawn uniformly from those under the character (at any depth),\n"
      << "or one of the three nearest when none is. The higher it is, the more the order of the taps "
         "matters.\n\n"
      << "| Stage | Template | Floors | Blocks | Coins | Taps | Random fail "
         "|\n|---|---|---|---|---|---|---|\n";
    for (int i = kFirstMission; i <= kLastMission; i++) {
        const TemplateStats* t = find(stats, i);
        if (!t) continue;
        s << "| " << i - kFirstMission + 1 << " | Pattern_" << i << " | " << t->floors << " | " << t->blocks
          << " | " << t->coins << " | "
          << (t->solutionTaps < 0 ? std::string("none") : std::to_string(t->solutionTaps)) << " | "
          << percent(t->failShare) << " |\n";
    }
    auto dips = difficultyDips(stats);
    s << "\n";
    if (dips.empty()) {
        s << "Difficulty never falls from one stage to the next.\n";
    } else {
        s << "Difficulty rises with the stage; it dips at stage";
        s << (dips.size() > 1 ? "s " : " ");
        for (std::size_t i = 0; i < dips.size(); i++) s << (i ? ", " : "") << dips[i];
        s << ": a breather after a harder stage, or a stage whose difficulty lies in a few taps that\n"
          << "must come in order rather than in how many ways there are to fall.\n";
    }
    s << "\n## Endless, start and tutorial chunks\n\n"
      << "An endless chunk is passed when the character comes down through its bottom edge onto the chunk\n"
      << "below without leaving the column (`content/Solutions/Pattern_N.txt`).\n\n"
      << "| Template | Kind | Floors | Blocks | Coins | Taps to pass | Random fail "
         "|\n|---|---|---|---|---|---|---|\n";
    int coins = 0, endless = 0;
    for (const auto& t : stats) {
        if (isMission(t.index)) continue;
        if (isEndless(t.index)) {
            coins += t.coins;
            endless++;
        }
        s << "| Pattern_" << t.index << " | " << kindOf(t.index) << " | " << t.floors << " | " << t.blocks
          << " | " << t.coins << " | "
          << (t.solutionTaps < 0 ? std::string("none") : std::to_string(t.solutionTaps)) << " | "
          << percent(t.failShare) << " |\n";
    }
    if (endless) {
        char avg[32];
        std::snprintf(avg, sizeof avg, "%.2f", static_cast<double>(coins) / endless);
        s << "\nThe " << endless << " endless chunks hold " << coins << " coin blocks, " << avg
          << " per chunk.\n";
    }
    return s.str();
}

}  // namespace st::levels
