#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class PhysicsWorld;
struct PhysicsBody;

enum class BodyType2D { Dynamic, Kinematic, Static };

const char* bodyTypeName(BodyType2D type);

/// Content files name body types by word: "Dynamic", "Kinematic" or "Static".
template <>
struct FieldCodec<BodyType2D> {
    static bool read(const nlohmann::json& v, BodyType2D& out, LoadContext& ctx);
    static nlohmann::json write(BodyType2D v, SaveContext& ctx);
};

/// Makes its object a simulated body: Box2D moves the object, and moving the object by code
/// teleports the body. Velocities are in metres per second, angular velocity in degrees per
/// second, mass in kilograms.
class Rigidbody2D : public Component {
public:
    static void reflect(FieldBinder<Rigidbody2D>& f) {
        f.property<BodyType2D>("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::setBodyType)
            .property<bool>("autoMass", &Rigidbody2D::autoMass, &Rigidbody2D::setAutoMass)
            .property<float>("mass", &Rigidbody2D::mass, &Rigidbody2D::storeMass)
            .property<float>("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
            .property<float>("linearDamping", &Rigidbody2D::linearDamping, &Rigidbody2D::setLinearDamping)
            .property<float>("angularDamping", &Rigidbody2D::angularDamping, &Rigidbody2D::setAngularDamping)
            .property<bool>("fixedRotation", &Rigidbody2D::fixedRotation, &Rigidbody2D::setFixedRotation)
            .property<Vec2>("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity)
            .property<float>("angularVelocity", &Rigidbody2D::angularVelocity,
                             &Rigidbody2D::setAngularVelocity);
    }

    BodyType2D bodyType() const { return type_; }
    /// Cheap when the type is unchanged: the game sets it every frame for every block.
    void setBodyType(BodyType2D type);
    bool isKinematic() const { return type_ == BodyType2D::Kinematic; }

    /// The body's mass in kg. Unless autoMass is on it is exactly the value set (1 by default),
    /// spread over the colliders by their density.
    float mass() const;
    /// Sets the mass exactly; turns autoMass off.
    void setMass(float kg);
    /// Mass from the colliders' density times area.
    bool autoMass() const { return autoMass_; }
    void setAutoMass(bool on);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    Vec2 velocity() const;
    void setVelocity(Vec2 metresPerSecond);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// A force in newtons at the centre of mass for the next step.
    void addForce(Vec2 newtons);
    /// An instant change of momentum (N·s) at the centre of mass.
    void addImpulse(Vec2 newtonSeconds);

    bool isAwake() const;
    void wakeUp();

    void onCreated() override;
    void onDestroyed() override;

private:
    friend class PhysicsWorld;

    // Content keeps the value without switching autoMass, so field order does not matter.
    void storeMass(float kg);
    void applyMass();

    BodyType2D type_ = BodyType2D::Dynamic;
    bool autoMass_ = false;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDamping_ = 0.0f;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    Vec2 velocity_;              // until the body exists
    float angularVelocity_ = 0;  // degrees per second, until the body exists

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace eng
