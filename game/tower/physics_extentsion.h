#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/physics_world.h"

namespace st {

/// A ray in the plane of the 2D physics: where it starts and where it points (units).
struct Ray2D {
    eng::Vec2 origin;
    eng::Vec2 direction;
};

/// Ray casts that show themselves as debug lines (eng::DebugLines) while one looks for what a cast
/// finds. Nothing in the play uses them. The physics is 2D, so the casts are 2D.
struct PhysicsExtentsion {
    /// Seconds (real time) a drawn ray stays on screen.
    static constexpr float RAY_DISPLAY_TIME = 1.0f;

    /// The first collider on `layerMask` along the ray, up to `maxDistance` units (as
    /// eng::PhysicsWorld::raycast), drawn without depth test: blue from `origin` to the hit point, or
    /// on a miss green from `origin` to `origin` + `direction` × `maxDistance` (an endless ray is drawn
    /// a million units long). Empty on a miss, and, with an error logged, when there is no engine
    /// or no physics world.
    static std::optional<eng::RaycastHit2D> RaycastAndDraw(
        eng::Vec2 origin, eng::Vec2 direction, float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = eng::kAllLayers);
    static std::optional<eng::RaycastHit2D> RaycastAndDraw(
        const Ray2D& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        std::uint32_t layerMask = eng::kAllLayers);

    /// The colours of a hit and of a miss.
    static constexpr eng::Color kHitColor{0, 0, 1, 1};
    static constexpr eng::Color kMissColor{0, 1, 0, 1};
};

}  // namespace st
