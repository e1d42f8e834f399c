/*
 * Runs a tower play frame by frame until it is cleared or failed. An update handles a tap first,
 * then a running clear wait, then the end tests, and last the camera and the freezing of distant
 * blocks, so an early return skips the later steps. Taps and the window both remove blocks through
 * breakBlock, which keeps the chunk lists in step with the scene. Without a character, camera and
 * floor an update does nothing.
 */
#include "tools/levels/tower_play.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace st::levels {
namespace {

void setBodyType(TileSprite& tile, eng::BodyType2D type) {
    if (auto* body = tile.object().getComponent<eng::Rigidbody2D>()) body->setBodyType(type);
}

}  // namespace

// The tile leaves its chunk's list before the emptiness test, so that test counts only what
// remains. The chunk is found through the scene parent, so one that is not in `patterns` works
// too.
void TowerPlay::breakBlock(TileSprite& tile) {
    eng::SceneObject* parent = tile.object().parent();
    Pattern* chunk = parent ? parent->getComponent<Pattern>() : nullptr;
    if (chunk) {
        auto& tiles = chunk->tiles;
        tiles.erase(std::remove_if(tiles.begin(), tiles.end(),
                                   [&](const eng::Ref<TileSprite>& t) { return !t || t.get() == &tile; }),
                    tiles.end());
    }
    tile.object().destroy();
    if (chunk && chunk->tiles.empty()) {
        patterns.erase(std::remove_if(patterns.begin(), patterns.end(),
                                      [&](const eng::Ref<Pattern>& p) { return !p || p.get() == chunk; }),
                       patterns.end());
        chunk->object().destroy();
    }
}

void TowerPlay::onUpdate() {
    eng::SceneObject* character = hexa.get();
    if (!character || !camera || !floor) return;
    eng::Vec2 at = character->position().xy();
    // Noted before the outcome test, so it can still be set after the play has ended.
    if (std::fabs(at.x) > 160) leftColumn = true;
    if (outcome != PlayOutcome::Running) return;

    eng::Input& input = engine().input();
    if (input.pressedThisFrame()) {
        eng::Vec2 world = camera->screenToWorld(input.pointerPosition(), engine().screen());
        if (auto* physics = eng::PhysicsWorld::of(engine())) {
            if (auto hit = physics->raycast(world, {0, 0}, 0)) {
                if (hit->object->tag() == "Hexa") return;
                auto* tile = hit->object->getComponent<TileSprite>();
                if (!tile) return;
                broken.push_back(tile->object().name());
                breakBlock(*tile);
            }
        }
    }

    // Taps above still count during the wait, but camera and window hold still. Once the time is
    // up the end tests run again, so the character must still be down to clear.
    if (isWaitingForCheckGameClear && deadTimeCount < 2.0f) {
        deadTimeCount += engine().time().deltaTime();
        return;
    }

    const float floorY = floor->position().y;
    const float cameraY = camera->object().position().y;
    // The camera test matters once the character passes |x| = 210 and the camera stops following:
    // left at y = -1000, the camera stays at -1360 and the fall counts below -1560.
    bool down = (!isShouldMoveCamera && at.y - floorY < 95) || (isShouldMoveCamera && at.y - cameraY < -200);
    if (down && stage >= 1) {
        if (at.x > 180 || at.x < -180) {
            outcome = PlayOutcome::Failed;
            return;
        }
        if (std::fabs(at.y - floorY) < 135) {
            if (!isWaitingForCheckGameClear) {
                isWaitingForCheckGameClear = true;
                deadTimeCount = 0;
                return;
            }
            outcome = PlayOutcome::Cleared;
            return;
        }
    } else if (down) {
        outcome = PlayOutcome::Failed;
        return;
    }

    if (at.x > -210 && at.x < 210) {
        if (stage == 0 || isShouldMoveCamera) {
            eng::Vec3 c = camera->object().position();
            camera->object().setPosition({c.x, at.y * 1.15f - 210, c.z});
        }
        if (stage >= 1 && at.y - currentY < 350) isShouldMoveCamera = false;
        if (window) updateStaticFeature(at);
    } else {
        // Zero stands for not yet set, so the first height outside the column stays the reference
        // for the window.
        if (deadY == 0) deadY = at.y;
        if (window) updateStaticFeatureAfterDead();
    }
}

// Removals wait until the loops end, because breakBlock erases from the lists being walked. With
// the character at 70, a block at -630 is exactly 700 below and stays dynamic; one at -700 inside
// the column freezes.
void TowerPlay::updateStaticFeature(eng::Vec2 hexaAt) {
    std::vector<TileSprite*> removals;
    const float floorY = floor->position().y;
    for (auto& chunk : patterns) {
        if (!chunk) continue;
        for (auto& t : chunk->tiles) {
            if (!t) continue;
            eng::Vec2 b = t->object().position().xy();
            if (hexaAt.y - b.y <= 700)
                setBodyType(*t, eng::BodyType2D::Dynamic);
            else if (b.x >= -160 && b.x <= 160)
                setBodyType(*t, eng::BodyType2D::Static);
            if (floorY - b.y > 250 && (b.x > 160 || b.x < -160)) removals.push_back(t.get());
        }
    }
    for (TileSprite* t : removals) breakBlock(*t);
}

void TowerPlay::updateStaticFeatureAfterDead() {
    std::vector<TileSprite*> removals;
    for (auto& chunk : patterns) {
        if (!chunk) continue;
        for (auto& t : chunk->tiles) {
            if (!t) continue;
            eng::Vec2 b = t->object().position().xy();
            if (deadY - b.y <= 800) {
                setBodyType(*t, eng::BodyType2D::Dynamic);
            } else {
                setBodyType(*t, eng::BodyType2D::Static);
                if (b.x > 160 || b.x < -160) removals.push_back(t.get());
            }
        }
    }
    for (TileSprite* t : removals) breakBlock(*t);
}

}  // namespace st::levels
