#pragma once

#include <string>
#include <vector>

namespace st::levels {

/// What the report says about one template.
struct TemplateStats {
    int index = 0;
    int floors = 0;
    int blocks = 0;
    int coins = 0;
    /// Taps of the kept solution script; -1 when there is none.
    int solutionTaps = -1;
    /// Share of random tap orders that fail (0..1).
    double failShare = 0;
};

/// docs/LEVELS.md: per template its floors, blocks and coins; per mission its solution length and
/// the share of random tap orders that fail, with the places where difficulty dips.
std::string levelsReport(const std::vector<TemplateStats>& stats, int randomRuns);

/// Mission stages (1-based) whose fail share is lower than the stage before's.
std::vector<int> difficultyDips(const std::vector<TemplateStats>& stats);

}  // namespace st::levels
