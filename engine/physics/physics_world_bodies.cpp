/*
 * Gives each scene object with an attached Rigidbody2D or Collider one Box2D body, and builds or
 * tears down fixtures as those components come, change and go. A PhysicsBody record, created by
 * bodyFor and freed by releaseIfUnused, joins the object, the body, its colliders and at most one
 * rigidbody. Box2D forbids structural changes while it steps, so a hook called then queues its
 * work, and step() runs the queues through runDeferred once the world is unlocked. Without a
 * rigidbody the body is static.
 */
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_helpers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_tracker.h"
#include "engine/physics/units.h"

// PhysicsWorld: the bodies and fixtures behind the physics components, and the component hooks.

namespace eng {
namespace {

b2BodyType b2TypeOf(const PhysicsBody& b) {
    if (!b.rigidbody) return b2_staticBody;
    switch (b.rigidbody->bodyType()) {
        case BodyType2D::Dynamic: return b2_dynamicBody;
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

}  // namespace

// Finds the object's record or makes one with a static body at the object's pose; attaching a
// Rigidbody2D switches the type later. It creates a body, so the world must be unlocked, which
// both attach methods check first.
PhysicsBody& PhysicsWorld::bodyFor(SceneObject& object) {
    if (auto it = byObject_.find(&object); it != byObject_.end()) return *it->second;
    startAfreshIfEmpty();
    auto rec = std::make_unique<PhysicsBody>();
    rec->object = &object;
    rec->position = object.position().xy();
    rec->angle = object.eulerAngles().z;
    rec->scale = planarScale(object);
    rec->layer = object.layer();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMetres(rec->position);
    def.angle = rec->angle * kDegToRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.get());
    rec->body = world_->CreateBody(&def);
    // Read back from Box2D rather than copied from the object: pullObjects compares these exactly,
    // and a rounding difference from the unit conversion would look like movement.
    rec->bodyPosition = fromB2(rec->body->GetPosition());
    rec->bodyAngle = rec->body->GetAngle();
    rec->index = bodies_.size();
    byObject_[&object] = rec.get();
    bodies_.push_back(std::move(rec));
    return *bodies_.back();
}

// Removes the record once neither a rigidbody nor a collider uses it. `body` may dangle after this
// call, so callers make it their last step.
void PhysicsWorld::releaseIfUnused(PhysicsBody& body) {
    if (body.rigidbody || !body.colliders.empty()) return;
    if (isLocked())
        deferredBodyDestroys_.push_back(body.body);
    else
        world_->DestroyBody(body.body);
    byObject_.erase(body.object);
    std::size_t i = body.index;
    // Fill the gap with the last record instead of shifting the rest: removing index 1 of 5 moves
    // the record at 4 to 1, and its stored index must follow.
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();  // frees `body`
}

void PhysicsWorld::applyBodyType(PhysicsBody& b) {
    b2BodyType want = b2TypeOf(b);
    if (b.body->GetType() == want) return;
    // The contacts this tears down come back at once; triggers must not see a leave and enter.
    triggers_->setHolding(true);
    b.body->SetType(want);
    triggers_->setHolding(false);
    // SetType recomputes the mass from the densities, which would lose a mass set by hand. Only a
    // rigidbody can make the type dynamic, so the pointer is not null here.
    if (want == b2_dynamicBody) b.rigidbody->applyMass();
    contactsStale_ = true;
}

// Appends one fixture per shape, so old fixtures must be destroyed first. built_ records the
// enabled state used here, and pushObjects compares it with enabled() to notice a later switch.
void PhysicsWorld::buildFixtures(Collider& c) {
    PhysicsBody& b = *c.body_;
    c.built_ = c.enabled();
    if (!c.built_) return;
    std::vector<std::unique_ptr<b2Shape>> shapes;
    c.makeShapes(b.scale, shapes);
    b2FixtureDef def;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    // Zero density keeps a trigger from adding to the body's mass.
    def.density = c.isTrigger() ? 0.0f : c.density();
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    for (const auto& shape : shapes) {
        def.shape = shape.get();
        c.fixtures_.push_back(b.body->CreateFixture(&def));
    }
}

void PhysicsWorld::destroyFixtures(Collider& c) {
    for (b2Fixture* f : c.fixtures_) {
        if (isLocked()) {
            // Clearing the pointer makes colliderOf return null, so nothing reaches the collider
            // through a fixture that is still waiting to be destroyed.
            f->GetUserData().pointer = 0;
            deferredFixtureDestroys_.push_back(f);
        } else {
            f->GetBody()->DestroyFixture(f);
        }
    }
    c.fixtures_.clear();
    c.built_ = false;
}

// Rebuilds with b.scale, so pushObjects stores the new scale before calling. Triggers are held
// meanwhile, and the mass is applied once, after the last collider.
void PhysicsWorld::rebuildAll(PhysicsBody& b) {
    triggers_->setHolding(true);
    for (Collider* c : b.colliders) {
        destroyFixtures(*c);
        buildFixtures(*c);
    }
    triggers_->setHolding(false);
    if (b.rigidbody) b.rigidbody->applyMass();
}

// Makes Box2D test its pairs against the collision filter again after a layer change, including
// pairs already in contact.
void PhysicsWorld::refilter(PhysicsBody& b) {
    for (Collider* c : b.colliders)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// Component hooks.

void PhysicsWorld::attach(Rigidbody2D& rb) {
    if (rb.world_) return;
    if (isLocked()) {
        deferredAttaches_.emplace_back(&rb);
        return;
    }
    PhysicsBody& b = bodyFor(rb.object());
    if (b.rigidbody) {
        Log::warning("'" + rb.object().path() +
                     "' has more than one Rigidbody2D; only the first one moves it");
        return;
    }
    rb.world_ = this;
    rb.body_ = &b;
    b.rigidbody = &rb;
    b2Body* body = b.body;
    body->SetGravityScale(rb.gravityScale_);
    body->SetLinearDamping(rb.linearDamping_);
    body->SetAngularDamping(rb.angularDamping_);
    body->SetFixedRotation(rb.fixedRotation_);
    // The type comes before the velocities because Box2D ignores a velocity set on a static body,
    // and a new body starts static.
    applyBodyType(b);
    rb.applyMass();
    body->SetLinearVelocity(toB2(rb.velocity_));
    body->SetAngularVelocity(rb.angularVelocity_ * kDegToRad);
}

void PhysicsWorld::detach(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    PhysicsBody& b = *rb.body_;
    rb.world_ = nullptr;
    rb.body_ = nullptr;
    if (b.rigidbody != &rb) return;
    b.rigidbody = nullptr;
    // With no colliders left the whole body goes; otherwise it stays and only its type changes.
    if (b.colliders.empty()) {
        releaseIfUnused(b);
    } else if (isLocked()) {
        deferredAttaches_.emplace_back(b.colliders.front());  // turns the body static after the step
    } else {
        applyBodyType(b);  // the colliders stay on a static body
    }
}

void PhysicsWorld::attach(Collider& c) {
    if (c.world_) return;
    if (isLocked()) {
        deferredAttaches_.emplace_back(&c);
        return;
    }
    PhysicsBody& b = bodyFor(c.object());
    c.world_ = this;
    c.body_ = &b;
    // Serials rise with each attach; pick uses them to prefer the collider attached last.
    c.serial_ = nextSerial_++;
    b.colliders.push_back(&c);
    c.validate();
    buildFixtures(c);
    if (b.rigidbody) b.rigidbody->applyMass();
}

void PhysicsWorld::detach(Collider& c) {
    if (c.world_ != this) return;
    PhysicsBody& b = *c.body_;
    // The tracker drops the collider while its body_ and fixtures are still in place.
    triggers_->forget(c);
    destroyFixtures(c);
    std::erase(b.colliders, &c);
    c.world_ = nullptr;
    c.body_ = nullptr;
    if (b.rigidbody) b.rigidbody->applyMass();
    releaseIfUnused(b);
}

void PhysicsWorld::rigidbodyTypeChanged(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    if (isLocked()) {
        deferredAttaches_.emplace_back(&rb);
        return;
    }
    applyBodyType(*rb.body_);
}

// An unattached collider needs nothing here, as attach builds from its current shape.
void PhysicsWorld::colliderShapeChanged(Collider& c) {
    if (c.world_ != this) return;
    if (isLocked()) {
        deferredAttaches_.emplace_back(&c);
        return;
    }
    c.validate();
    triggers_->setHolding(true);
    destroyFixtures(c);
    buildFixtures(c);
    triggers_->setHolding(false);
    if (PhysicsBody& b = *c.body_; b.rigidbody) b.rigidbody->applyMass();
}

void PhysicsWorld::runDeferred() {
    // Fixtures go before bodies: destroying a body frees its fixtures, and a queued fixture of
    // that body would then be a dangling pointer.
    for (b2Fixture* f : deferredFixtureDestroys_) f->GetBody()->DestroyFixture(f);
    deferredFixtureDestroys_.clear();
    for (b2Body* body : deferredBodyDestroys_) world_->DestroyBody(body);
    deferredBodyDestroys_.clear();
    // Take the list out first, so that a call made in the loop cannot change the list being
    // walked.
    auto pending = std::move(deferredAttaches_);
    deferredAttaches_.clear();
    for (auto& ref : pending) {
        Component* comp = ref.get();
        // The component may have been destroyed, or marked for it, while it waited.
        if (!comp || comp->isDestroyPending() || !comp->isCreated()) continue;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(comp)) {
            if (rb->world_)
                rigidbodyTypeChanged(*rb);
            else
                attach(*rb);
        } else if (auto* c = dynamic_cast<Collider*>(comp)) {
            if (!c->world_) {
                attach(*c);
            } else {
                // The queue does not say why an attached collider is in it: its shape may have
                // changed, or its rigidbody may have left during the step. Both are handled, and
                // applyBodyType returns at once when the type already fits.
                applyBodyType(*c->body_);
                colliderShapeChanged(*c);
            }
        }
    }
}

}  // namespace eng
