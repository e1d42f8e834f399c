/*
 * Holds a body's settings and passes them to Box2D while the component is attached. Setters store
 * their value first, so PhysicsWorld::attach can apply whatever was set before the body existed;
 * the velocity getters read the live body when there is one. Mass needs more care, because Box2D
 * recomputes it from densities on several calls, and applyMass puts the chosen mass back
 * afterwards.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/units.h"

namespace eng {

// These names are also the saved form: read compares against them and write emits them, so
// changing one makes existing data unreadable.
const char* bodyTypeName(BodyType2D type) {
    switch (type) {
        case BodyType2D::Dynamic: return "Dynamic";
        case BodyType2D::Kinematic: return "Kinematic";
        case BodyType2D::Static: return "Static";
    }
    return "Dynamic";
}

// The match is exact, including case. On failure `out` keeps its value.
bool FieldCodec<BodyType2D>::read(const nlohmann::json& v, BodyType2D& out, LoadContext& ctx) {
    if (v.is_string())
        for (BodyType2D t : {BodyType2D::Dynamic, BodyType2D::Kinematic, BodyType2D::Static})
            if (v.get<std::string>() == bodyTypeName(t)) {
                out = t;
                return true;
            }
    return ctx.fail("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " + v.dump());
}

nlohmann::json FieldCodec<BodyType2D>::write(BodyType2D v, SaveContext&) { return bodyTypeName(v); }

namespace {
// Null until the component is attached and again after detach, and also for a second Rigidbody2D
// on the same object, which is never attached.
b2Body* b2(PhysicsBody* body) { return body ? body->body : nullptr; }
}  // namespace

void Rigidbody2D::setBodyType(BodyType2D type) {
    if (type == type_) return;
    // Stored before the call because the world reads the type back through bodyType().
    type_ = type;
    if (world_) world_->rigidbodyTypeChanged(*this);
}

float Rigidbody2D::mass() const {
    if (!autoMass_) return mass_;
    b2Body* body = b2(body_);
    if (!body) return mass_;
    // Box2D gives only dynamic bodies a mass from their shapes, so for the other types it is added
    // up here from shape and density. Triggers have density 0 and add nothing.
    if (body->GetType() == b2_dynamicBody) return body->GetMass();
    float m = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, f->GetDensity());
        m += md.mass;
    }
    return m;
}

void Rigidbody2D::setMass(float kg) {
    // Cleared first, since storeMass ends in applyMass, which would otherwise reset to the
    // automatic mass.
    autoMass_ = false;
    storeMass(kg);
}

void Rigidbody2D::storeMass(float kg) {
    // The negated test also catches NaN.
    if (!(kg > 0)) {
        Log::warning("Rigidbody2D on '" + object().path() + "': a mass must be above 0; using 0.0001 kg");
        kg = 0.0001f;
    }
    mass_ = kg;
    applyMass();
}

void Rigidbody2D::setAutoMass(bool on) {
    autoMass_ = on;
    applyMass();
}

// Must run after anything that changes fixtures, body type or fixed rotation. It does nothing for
// a body that is not dynamic or while the world is locked. world_ can be used once a body is
// found, because attach sets the two together.
void Rigidbody2D::applyMass() {
    b2Body* body = b2(body_);
    if (!body || body->GetType() != b2_dynamicBody || world_->isLocked()) return;
    if (autoMass_) {
        body->ResetMassData();
        return;
    }
    // Spread the set mass like the shapes' own mass would be spread, so the centre of mass
    // and the resistance to turning stay true to the outline. Triggers weigh nothing.
    auto total = [body](bool uniform) {
        b2MassData sum{0.0f, b2Vec2_zero, 0.0f};
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            b2MassData md;
            f->GetShape()->ComputeMass(&md, uniform ? 1.0f : f->GetDensity());
            sum.mass += md.mass;
            sum.center += md.mass * md.center;
            sum.I += md.I;
        }
        return sum;
    };
    b2MassData shapes = total(false);
    // If the densities are all zero, the shapes are weighed again at density 1, so that area alone
    // decides the spread.
    if (shapes.mass <= 0) shapes = total(true);
    b2MassData md{mass_, b2Vec2_zero, 0.0f};
    if (shapes.mass > 0) {
        // The centre is the mass-weighted mean and the inertia scales with the mass: shapes of 2
        // kg at x = 0 and 1 kg at x = 3 put the centre at x = 1, and a set mass of 6 kg doubles
        // their inertia. Without solid shapes the centre stays at the body's origin and the
        // inertia is 0.
        md.center = (1.0f / shapes.mass) * shapes.center;
        md.I = shapes.I * (mass_ / shapes.mass);
    }
    body->SetMassData(&md);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* body = b2(body_)) body->SetGravityScale(scale);
}

void Rigidbody2D::setLinearDamping(float damping) {
    linearDamping_ = damping;
    if (b2Body* body = b2(body_)) body->SetLinearDamping(damping);
}

void Rigidbody2D::setAngularDamping(float damping) {
    angularDamping_ = damping;
    if (b2Body* body = b2(body_)) body->SetAngularDamping(damping);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    if (fixed == fixedRotation_) return;
    fixedRotation_ = fixed;
    if (b2Body* body = b2(body_)) {
        body->SetFixedRotation(fixed);  // resets the mass data
        applyMass();
    }
}

// The simulation changes the body's velocity without updating velocity_, which holds the last
// value set and is used only when there is no body.
Vec2 Rigidbody2D::velocity() const {
    if (b2Body* body = b2(body_)) return fromB2(body->GetLinearVelocity());
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    b2Body* body = b2(body_);
    // Writing the same value back must not wake a sleeping body (the game caps speeds each frame).
    if (!body || fromB2(body->GetLinearVelocity()) == v) return;
    body->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* body = b2(body_)) return body->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    b2Body* body = b2(body_);
    // Compared in degrees, the way angularVelocity() reports it, so writing back a value just read
    // changes nothing.
    if (!body || body->GetAngularVelocity() * kRadToDeg == degreesPerSecond) return;
    body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Unlike a velocity, a force is not stored: without a body it is dropped. The `true` wakes a
// sleeping body, which would otherwise ignore it.
void Rigidbody2D::addForce(Vec2 newtons) {
    if (b2Body* body = b2(body_)) body->ApplyForceToCenter(toB2(newtons), true);
}

void Rigidbody2D::addImpulse(Vec2 newtonSeconds) {
    if (b2Body* body = b2(body_)) body->ApplyLinearImpulseToCenter(toB2(newtonSeconds), true);
}

bool Rigidbody2D::isAwake() const {
    b2Body* body = b2(body_);
    return body && body->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (b2Body* body = b2(body_)) body->SetAwake(true);
}

void Rigidbody2D::onCreated() {
    // During a step, attach only queues the component, so body_ can still be null after this.
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->attach(*this);
}

void Rigidbody2D::onDestroyed() {
    // world_ is null for a component that was never attached, including one still queued;
    // runDeferred skips that one itself.
    if (world_) world_->detach(*this);
}

}  // namespace eng
