#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

class b2Body;

namespace eng {

class Collider;
class Rigidbody2D;
class SceneObject;

/// The Box2D body of one scene object, shared by its Rigidbody2D and its colliders. Without a
/// Rigidbody2D the body is static. Owned by PhysicsWorld; lives while any of them is attached.
struct PhysicsBody {
    SceneObject* object = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider*> colliders;
    // The object's placement as last pushed to or read from the body, to notice moves by code.
    Vec2 position;
    float angle = 0;  // degrees
    // The body's own placement then (metres, radians), to notice when Box2D moved it.
    Vec2 bodyPosition;
    float bodyAngle = 0;
    Vec2 scale{1, 1};
    bool awakeAtPull = true;  // Box2D's awake flag when the body was last read back
    int layer = 0;
    std::size_t index = 0;  // in PhysicsWorld's list
};

}  // namespace eng
