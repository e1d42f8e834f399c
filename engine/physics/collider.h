#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Fixture;
class b2Shape;

namespace eng {

class PhysicsWorld;
class Rigidbody2D;
class TriggerTracker;
struct PhysicsBody;

/// A shape that collides or, as a trigger, reports overlaps through onTriggerEnter. It belongs to
/// the Rigidbody2D on its own object; an object without one gets a static body. Sizes are in
/// scene units in the object's local space and follow its lossy scale.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    /// Centre of the shape relative to the object, in units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// Relative weight of this collider in its body's mass distribution (kg/m²).
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    Rigidbody2D* attachedRigidbody() const;
    /// Whether the world point (units) lies inside this collider as it was last placed.
    bool overlapPoint(Vec2 point) const;

    void onCreated() override;
    void onDestroyed() override;

    template <class C>
    static void reflectCollider(FieldBinder<C>& f) {
        f.template property<bool>("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
            .template property<Vec2>("offset", &Collider::offset, &Collider::setOffset)
            .template property<float>("density", &Collider::density, &Collider::setDensity)
            .template property<float>("friction", &Collider::friction, &Collider::setFriction)
            .template property<float>("bounciness", &Collider::bounciness, &Collider::setBounciness);
    }

protected:
    /// Box2D shapes in the body's frame (metres) for the object's lossy scale; parts too small
    /// to simulate at that scale are left out.
    virtual void makeShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
    /// Checks the authored shape when it is set or first built; reports bad parts.
    virtual void validate() {}
    /// Subclasses call this when their shape changed so the fixtures are rebuilt.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class TriggerTracker;

    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1.0f;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    bool built_ = false;        // fixtures were made for an enabled collider
    std::uint64_t serial_ = 0;  // creation order, for picking and stable event order
};

}  // namespace eng
