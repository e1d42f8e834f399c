#pragma once

#include "engine/core/math.h"

namespace st {

class Cloud;

/// What the sky does to the clouds when it enters a phase.
struct CloudRule {
    enum class Visibility { Show, Keep, Hide };
    Visibility visibility = Visibility::Keep;
    /// The pictures a cloud draws from, both inclusive; 0 and 0 when the clouds keep theirs.
    int firstType = 0;
    int lastType = 0;

    bool drawsPicture() const { return firstType > 0; }
};

/// One phase of the sky behind the tower: 1 day, 2 sunset, 3 night. The tower starts a play in
/// phase 1 and moves one phase on each time the score reaches another kPointsPerSkyPhase.
struct SkyPhase {
    int index = 0;
    /// The tower camera's background, reached by a tween of kBackgroundChangeSeconds.
    eng::Color background;
    bool showsStars = false;
    CloudRule clouds;
};

inline constexpr int kFirstSkyPhase = 1;
inline constexpr int kSkyPhaseCount = 3;
inline constexpr float kBackgroundChangeSeconds = 2;
/// Every 60 ordinary blocks the sky moves on.
inline constexpr int kPointsPerSkyPhase = 300;

/// A score target of `score` moves the sky on: it is a multiple of kPointsPerSkyPhase (a jump past
/// one, 295 to 305, does not).
inline bool skyMovesOnAt(int score) { return score % kPointsPerSkyPhase == 0; }

/// The phase `index` (1 to 3); null, with a warning, for any other number.
const SkyPhase* skyPhase(int index);
/// The phase after `index`: 1 → 2 → 3 → 1 (night comes round to day).
int nextSkyPhase(int index);
/// Applies `rule` to one cloud: shows or hides it, then, if the rule draws, gives it a random
/// picture of the rule's range (engine().random(), both bounds inclusive) through UpdateSkin.
void applyCloudRule(const CloudRule& rule, Cloud& cloud);

}  // namespace st
