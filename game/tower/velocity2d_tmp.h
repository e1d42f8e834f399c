#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"

namespace st {

/// The motion of a 2D body while it is paused (Body2DExtension): put on the paused body's owner,
/// taken off again when it resumes.
class Velocity2DTmp : public eng::Component {
public:
    static void reflect(eng::FieldBinder<Velocity2DTmp>& f) {
        f.field("_angularVelocity", &Velocity2DTmp::_angularVelocity)
            .field("_velocity", &Velocity2DTmp::_velocity);
    }

    /// Degrees per second.
    float AngularVelocity() const { return _angularVelocity; }
    /// Metres per second.
    eng::Vec2 Velocity() const { return _velocity; }
    /// Copies the body's angular velocity and velocity.
    void Set(const eng::Rigidbody2D& body) {
        _angularVelocity = body.angularVelocity();
        _velocity = body.velocity();
    }

private:
    float _angularVelocity = 0;
    eng::Vec2 _velocity;
};

}  // namespace st
