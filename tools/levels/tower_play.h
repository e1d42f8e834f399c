#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "game/tower/pattern.h"

namespace st::levels {

/// How a simulated play stands.
enum class PlayOutcome {
    Running,
    /// A mission: the character came down onto the ground plate and was still there 2 s later.
    Cleared,
    /// The character left the tower (a mission judged it beyond |x| > 180, or it fell past the
    /// column's edge).
    Failed,
};

/// The parts of the tower's play loop that decide what a tap does and how a play ends, for the
/// checker: a tap breaks the block under it (a ray pick through the tower camera), the camera
/// follows the character, blocks far below it are frozen and fallen ones removed, and a mission
/// ends by the ground-plate check with its 2-second wait. It sits on the tower's root object
/// ("Game"); chunks, the plate and the character are its children.
class TowerPlay : public eng::Component {
public:
    /// The live chunks, top first (the physics window walks them).
    std::vector<eng::Ref<Pattern>> patterns;
    eng::Ref<eng::SceneObject> hexa;
    eng::Ref<eng::SceneObject> floor;
    eng::Ref<eng::Camera> camera;
    /// 0 for an endless play, 1 and up for a mission.
    int stage = 0;
    /// Bottom edge of the tower built so far.
    float currentY = 0;
    /// Runs the physics window; off for the standing checks, which let every block move.
    bool window = true;

    bool isShouldMoveCamera = true;
    bool isWaitingForCheckGameClear = false;
    float deadTimeCount = 0;
    float deadY = 0;

    PlayOutcome outcome = PlayOutcome::Running;
    /// The character's centre went beyond |x| > 160 at some frame.
    bool leftColumn = false;
    /// Blocks broken by taps, in order (object names); the window's removals are not among them.
    std::vector<std::string> broken;

    void onUpdate() override;

    /// Removes one block as a tap does (from its chunk's list; an emptied chunk goes too).
    void breakBlock(TileSprite& tile);

private:
    void updateStaticFeature(eng::Vec2 hexaAt);
    void updateStaticFeatureAfterDead();
};

}  // namespace st::levels
