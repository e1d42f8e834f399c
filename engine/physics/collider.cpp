/*
 * Holds the settings common to the collider shapes and keeps the physics world in step with them.
 * Fixtures take these values when they are built, so a setter that really changes one has the
 * world rebuild them. The world sets world_ and body_ when it attaches the collider on creation.
 */
#include "engine/physics/collider.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/units.h"

namespace eng {

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setOffset(Vec2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    shapeChanged();
}

void Collider::setDensity(float density) {
    density = std::max(0.0f, density);
    if (density == density_) return;
    density_ = density;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    friction = std::max(0.0f, friction);
    if (friction == friction_) return;
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness = std::max(0.0f, bounciness);
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    shapeChanged();
}

// Before attaching there is nothing to rebuild; attach builds from the fields as they then stand.
void Collider::shapeChanged() {
    if (world_) world_->colliderShapeChanged(*this);
}

Rigidbody2D* Collider::attachedRigidbody() const { return body_ ? body_->rigidbody : nullptr; }

bool Collider::overlapPoint(Vec2 point) const {
    b2Vec2 p = toMetres(point);
    return std::any_of(fixtures_.begin(), fixtures_.end(),
                       [&](const b2Fixture* f) { return f->TestPoint(p); });
}

void Collider::onCreated() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->attach(*this);
}

void Collider::onDestroyed() {
    // The pointer is null if the collider was not attached or the world went first.
    if (world_) world_->detach(*this);
}

}  // namespace eng
