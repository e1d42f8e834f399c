#pragma once

namespace eng {
class Rigidbody2D;
class SceneObject;
}  // namespace eng

namespace st {

/// Holds a 2D body still and lets it go again with the motion it had. Nothing in the play uses it;
/// it is there for effects and tools that freeze a body for a while.
struct Body2DExtension {
    /// Puts a Velocity2DTmp on `owner` holding the body's angular velocity and velocity, and makes the
    /// body kinematic: forces, gravity included, no longer move it (a kinematic body keeps gliding at the
    /// velocity it has; set it to zero to stop it dead). Pausing a paused body stacks another record.
    static void Pause(eng::Rigidbody2D& body, eng::SceneObject& owner);
    /// Gives the body back the velocity and angular velocity kept on `owner`, makes it dynamic and
    /// takes the record off. Nothing at all when `owner` holds no record (it was never paused).
    static void Resume(eng::Rigidbody2D& body, eng::SceneObject& owner);
};

}  // namespace st
