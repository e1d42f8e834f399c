/*
 * Holds the table of sky phases and applies a phase's cloud rule to a cloud. Phase numbers start
 * at 1 and table positions at 0, so skyPhase checks the range before it shifts the index. The
 * pointer it returns is into constant data and stays valid.
 */
#include "game/tower/sky_phase.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/tower/cloud.h"

namespace st {

namespace {

using Visibility = CloudRule::Visibility;

// The three skies of docs/ART.md; every block and character is drawn to read on all of them.
constexpr SkyPhase kPhases[kSkyPhaseCount] = {
    {1, eng::Color::fromBytes(97, 186, 255), false, {Visibility::Show, 1, 2}},
    {2, eng::Color::fromBytes(234, 135, 42), false, {Visibility::Keep, 3, 4}},
    {3, eng::Color::fromBytes(45, 104, 140), true, {Visibility::Hide, 0, 0}},
};

}  // namespace

const SkyPhase* skyPhase(int index) {
    if (index < kFirstSkyPhase || index > kSkyPhaseCount) {
        eng::Log::warning("Sky phase " + std::to_string(index) + " does not exist (1 to " +
                          std::to_string(kSkyPhaseCount) + ")");
        return nullptr;
    }
    return &kPhases[index - kFirstSkyPhase];
}

int nextSkyPhase(int index) { return index + 1 > kSkyPhaseCount ? kFirstSkyPhase : index + 1; }

void applyCloudRule(const CloudRule& rule, Cloud& cloud) {
    if (rule.visibility == Visibility::Show) cloud.object().setActive(true);
    if (rule.visibility == Visibility::Hide) cloud.object().setActive(false);
    // Keep still draws: at sunset a cloud stays shown or hidden as it was but takes picture 3 or
    // 4.
    if (rule.drawsPicture())
        cloud.UpdateSkin(cloud.engine().random().rangeInclusive(rule.firstType, rule.lastType));
}

}  // namespace st
