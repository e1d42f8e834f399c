/*
 * Casts a ray in the current engine's physics world and adds a debug line showing the result, in
 * one colour for a hit and another for a miss. The Ray2D overload only unpacks its ray and calls
 * the first one.
 */
#include "game/tower/physics_extentsion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/debug_lines.h"

namespace st {

namespace {

// How far a miss of an endless ray is drawn: well past any screen, and still a finite point.
constexpr float kLongestDrawnRay = 1e6f;

}  // namespace

std::optional<eng::RaycastHit2D> PhysicsExtentsion::RaycastAndDraw(eng::Vec2 origin, eng::Vec2 direction,
                                                                   float maxDistance,
                                                                   std::uint32_t layerMask) {
    eng::Engine* engine = eng::Engine::current();
    eng::PhysicsWorld* world = engine ? eng::PhysicsWorld::of(*engine) : nullptr;
    // A missing engine also leaves `world` null, so past this test `*engine` is valid.
    if (!world) {
        eng::Log::error("PhysicsExtentsion: no physics world to cast a ray in");
        return std::nullopt;
    }
    std::optional<eng::RaycastHit2D> hit = world->raycast(origin, direction, maxDistance, layerMask);
    eng::DebugLines& lines = eng::DebugLines::of(*engine);
    if (hit) {
        lines.add(origin, hit->point, kHitColor, RAY_DISPLAY_TIME, false);
    } else {
        // An infinite distance is drawn 1e6 long. NaN needs its own test because std::min would
        // return it unchanged; it draws a line of no length. The cast itself still uses the
        // distance as given.
        const float drawn = std::isnan(maxDistance) ? 0 : std::min(maxDistance, kLongestDrawnRay);
        lines.add(origin, origin + direction * drawn, kMissColor, RAY_DISPLAY_TIME, false);
    }
    return hit;
}

std::optional<eng::RaycastHit2D> PhysicsExtentsion::RaycastAndDraw(const Ray2D& ray, float maxDistance,
                                                                   std::uint32_t layerMask) {
    return RaycastAndDraw(ray.origin, ray.direction, maxDistance, layerMask);
}

}  // namespace st
