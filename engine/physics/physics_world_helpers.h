#pragma once

#include <box2d/b2_fixture.h>

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace eng {

class Collider;

// What the parts of PhysicsWorld (the world, its bodies, its step and its queries) share.

// Layers outside 0..31 have no collision bit; they count as layer 0.
inline int layerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

inline Vec2 planarScale(const SceneObject& o) {
    Vec3 s = o.lossyScale();
    return {s.x, s.y};
}

// The collider a fixture was made for; null once the fixture waits to be destroyed.
inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(
        const_cast<b2Fixture*>(f)->GetUserData().pointer);  // no const accessor
}

}  // namespace eng
