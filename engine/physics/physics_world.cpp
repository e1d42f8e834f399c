/*
 * Mirrors scene objects into a Box2D world and back. Each fixed update runs the steps that the
 * saved-up scaled time allows: a step pushes placements and settings into the bodies, simulates,
 * carries out work put off while Box2D was locked, reads moved bodies back and then reports
 * trigger entries. Rigidbodies and colliders on one object share one body record, made by the
 * first to attach and freed when the last detaches. Fixtures point back to their colliders, which
 * is how filtering and queries get from Box2D to the scene.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/assets/registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_tracker.h"
#include "engine/physics/units.h"

namespace eng {
namespace {

// Box2D wants a finite ray; this is far beyond any tower.
constexpr float kLongestRay = 1e7f;

// Layers outside 0..31 have no collision bit; they count as layer 0.
int layerIndex(int layer) { return layer >= 0 && layer < 32 ? layer : 0; }

Vec2 planarScale(const SceneObject& o) {
    Vec3 s = o.lossyScale();
    return {s.x, s.y};
}

b2BodyType b2TypeOf(const PhysicsBody& b) {
    if (!b.rigidbody) return b2_staticBody;
    switch (b.rigidbody->bodyType()) {
        case BodyType2D::Dynamic: return b2_dynamicBody;
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

// Null for a fixture still waiting to be destroyed, as destroyFixtures clears the link; callers
// must check before using the result.
Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(
        const_cast<b2Fixture*>(f)->GetUserData().pointer);  // no const accessor
}

}  // namespace

// Box2D's own filter bits are 16 wide; layers go to 31, so collision is decided here.
class PhysicsWorld::LayerFilter : public b2ContactFilter {
public:
    explicit LayerFilter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider* ca = colliderOf(a);
        const Collider* cb = colliderOf(b);
        // A fixture cut off from its collider collides with nothing while it waits for removal.
        if (!ca || !cb || !ca->body_ || !cb->body_) return false;
        return world_.layersCollide(ca->body_->layer, cb->body_->layer);
    }

private:
    const PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      triggers_(std::make_unique<TriggerTracker>()),
      filter_(std::make_unique<LayerFilter>(*this)) {
    std::fill(std::begin(collisionMasks_), std::end(collisionMasks_), kAllLayers);
    world_->SetContactListener(triggers_.get());
    world_->SetContactFilter(filter_.get());
    // Components made before the module was added join now.
    engine.forEachObject([this](SceneObject& o) {
        for (const auto& c : o.components()) {
            if (!c->isCreated() || c->isDestroyPending()) continue;
            // Either order works: the first component to attach makes the body record and the
            // other joins it.
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) attach(*rb);
            if (auto* col = dynamic_cast<Collider*>(c.get())) attach(*col);
        }
    });
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world. With their pointers cleared, later setters and detaches do
    // nothing instead of reaching into freed bodies.
    for (auto& b : bodies_) {
        if (b->rigidbody) {
            b->rigidbody->world_ = nullptr;
            b->rigidbody->body_ = nullptr;
        }
        for (Collider* c : b->colliders) {
            c->world_ = nullptr;
            c->body_ = nullptr;
            c->fixtures_.clear();
        }
    }
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return fromB2(world_->GetGravity()); }

void PhysicsWorld::setGravity(Vec2 gravity) { world_->SetGravity(toB2(gravity)); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::warning("setLayerCollision: layers go from 0 to 31, got " + std::to_string(a) + " and " +
                     std::to_string(b));
        return;
    }
    // Both rows change together, so layersCollide answers the same in either order. Switching off
    // layers 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    auto set = [collide](std::uint32_t& mask, int bit) {
        mask = collide ? mask | (1u << bit) : mask & ~(1u << bit);
    };
    set(collisionMasks_[a], b);
    set(collisionMasks_[b], a);
    // Box2D keeps contacts it has already accepted, so existing pairs must be marked for filtering
    // again.
    for (auto& body : bodies_) refilter(*body);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return (collisionMasks_[layerIndex(a)] >> layerIndex(b)) & 1u;
}

int PhysicsWorld::bodyCount() const { return world_->GetBodyCount(); }

bool PhysicsWorld::isLocked() const { return world_->IsLocked(); }

// Bodies and fixtures.

void PhysicsWorld::startAfreshIfEmpty() {
    // Replacing the world frees every body and fixture in it, so there must be no records, no
    // running step and no bodies waiting to be destroyed. Gravity is carried over by hand, while
    // the collision masks live outside the Box2D world and stay as they are.
    if (!bodies_.empty() || world_->GetBodyCount() != 0 || isLocked() || !deferredBodyDestroys_.empty())
        return;
    // An emptied Box2D world still remembers its past (proxy ids, free lists, pair order), and
    // contacts are solved in that order: a new scene gets a world as if the run had just begun, so a
    // play unfolds the same whatever was played before it.
    b2Vec2 gravity = world_->GetGravity();
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_ = std::make_unique<b2World>(gravity);
    triggers_ = std::make_unique<TriggerTracker>();
    world_->SetContactListener(triggers_.get());
    world_->SetContactFilter(filter_.get());
    contactsStale_ = false;
    // Time left over from before would otherwise shift the moment of the first step.
    accumulator_ = 0;
}

// Finds the object's record or makes one with a static body; applyBodyType switches the type once
// a rigidbody is linked. Box2D cannot create bodies during a step, so the attach methods queue
// themselves before getting here.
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
    // Read back from Box2D rather than computed, so the exact comparison in pullObjects does not
    // take rounding for movement.
    rec->bodyPosition = fromB2(rec->body->GetPosition());
    rec->bodyAngle = rec->body->GetAngle();
    rec->index = bodies_.size();
    byObject_[&object] = rec.get();
    bodies_.push_back(std::move(rec));
    return *bodies_.back();
}

// Does nothing while a rigidbody or collider is still linked, so callers unlink theirs first. The
// record may be freed here and must not be used after the call.
void PhysicsWorld::releaseIfUnused(PhysicsBody& body) {
    if (body.rigidbody || !body.colliders.empty()) return;
    // Box2D cannot destroy a body during a step; the record goes at once and just the b2Body waits
    // for runDeferred.
    if (isLocked())
        deferredBodyDestroys_.push_back(body.body);
    else
        world_->DestroyBody(body.body);
    byObject_.erase(body.object);
    std::size_t i = body.index;
    // The last record fills the gap, which avoids shifting the rest: removing index 1 of 4 moves
    // the record at 3 to 1 and updates its index.
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();  // frees `body`
}

// The type follows from the linked rigidbody, so detach clears that link first and this then makes
// the body static.
void PhysicsWorld::applyBodyType(PhysicsBody& b) {
    b2BodyType want = b2TypeOf(b);
    if (b.body->GetType() == want) return;
    // The contacts this tears down come back at once; triggers must not see a leave and enter.
    triggers_->setHolding(true);
    b.body->SetType(want);
    triggers_->setHolding(false);
    // SetType makes Box2D recompute the mass from the fixtures, so the rigidbody's own mass has to
    // be applied again. A dynamic type implies that a rigidbody is linked.
    if (want == b2_dynamicBody) b.rigidbody->applyMass();
    contactsStale_ = true;
}

void PhysicsWorld::buildFixtures(Collider& c) {
    PhysicsBody& b = *c.body_;
    // Records the enabled flag, not whether a fixture resulted. A shape too small to build
    // therefore still counts as built, and pushObjects does not retry it every step.
    c.built_ = c.enabled();
    if (!c.built_) return;
    std::vector<std::unique_ptr<b2Shape>> shapes;
    c.makeShapes(b.scale, shapes);
    b2FixtureDef def;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    // With zero density a trigger adds nothing to the mass of its body.
    def.density = c.isTrigger() ? 0.0f : c.density();
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    // CreateFixture copies the shape, so the local shapes may be freed on return. One collider may
    // yield several fixtures, or none.
    for (const auto& shape : shapes) {
        def.shape = shape.get();
        c.fixtures_.push_back(b.body->CreateFixture(&def));
    }
}

void PhysicsWorld::destroyFixtures(Collider& c) {
    for (b2Fixture* f : c.fixtures_) {
        // Fixtures cannot be removed during a step. Clearing the link makes the filter and the
        // queries pass over this one until runDeferred destroys it.
        if (isLocked()) {
            f->GetUserData().pointer = 0;
            deferredFixtureDestroys_.push_back(f);
        } else {
            f->GetBody()->DestroyFixture(f);
        }
    }
    c.fixtures_.clear();
    c.built_ = false;
}

void PhysicsWorld::rebuildAll(PhysicsBody& b) {
    // Held across the gap between old and new fixtures, so an overlap that lasts through the
    // rebuild is not taken for a fresh entry.
    triggers_->setHolding(true);
    for (Collider* c : b.colliders) {
        destroyFixtures(*c);
        buildFixtures(*c);
    }
    triggers_->setHolding(false);
    // Adding and removing fixtures makes Box2D recompute the mass, so this comes after the last of
    // them.
    if (b.rigidbody) b.rigidbody->applyMass();
}

void PhysicsWorld::refilter(PhysicsBody& b) {
    for (Collider* c : b.colliders)
        for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// Component hooks.

void PhysicsWorld::attach(Rigidbody2D& rb) {
    if (rb.world_) return;
    if (isLocked()) {
        // Queued as a weak reference, so a component destroyed before the step ends is skipped.
        deferredAttaches_.emplace_back(&rb);
        return;
    }
    PhysicsBody& b = bodyFor(rb.object());
    // The extra rigidbody keeps a null world_, which makes its later detach do nothing.
    if (b.rigidbody) {
        Log::warning("'" + rb.object().path() +
                     "' has more than one Rigidbody2D; only the first one moves it");
        return;
    }
    rb.world_ = this;
    rb.body_ = &b;
    b.rigidbody = &rb;
    b2Body* body = b.body;
    // Copies in the values the component held while it had no body.
    body->SetGravityScale(rb.gravityScale_);
    body->SetLinearDamping(rb.linearDamping_);
    body->SetAngularDamping(rb.angularDamping_);
    body->SetFixedRotation(rb.fixedRotation_);
    applyBodyType(b);
    rb.applyMass();
    // Velocities come last: Box2D ignores them on a static body, which this still is before
    // applyBodyType, and SetFixedRotation clears the angular velocity when it changes the flag.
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
    if (b.colliders.empty()) {
        releaseIfUnused(b);
    } else if (isLocked()) {
        // The rigidbody is going away, so a collider stands in for the body: for an attached
        // collider runDeferred applies the body type too.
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
    // A later attachment gets a higher number, which is what pick prefers when colliders overlap.
    c.serial_ = nextSerial_++;
    b.colliders.push_back(&c);
    c.validate();
    buildFixtures(c);
    if (b.rigidbody) b.rigidbody->applyMass();
}

void PhysicsWorld::detach(Collider& c) {
    if (c.world_ != this) return;
    PhysicsBody& b = *c.body_;
    // The tracker must drop its pairs with this collider while the collider is still linked and
    // valid.
    triggers_->forget(c);
    destroyFixtures(c);
    std::erase(b.colliders, &c);
    c.world_ = nullptr;
    c.body_ = nullptr;
    if (b.rigidbody) b.rigidbody->applyMass();
    // Kept last, as it may free the record that b refers to.
    releaseIfUnused(b);
}

void PhysicsWorld::rigidbodyTypeChanged(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    if (isLocked()) {
        // Shares the queue with attaches; runDeferred tells them apart by whether world_ is
        // already set.
        deferredAttaches_.emplace_back(&rb);
        return;
    }
    applyBodyType(*rb.body_);
}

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
    // Fixtures go before bodies, since destroying a body frees its fixtures and would leave the
    // waiting pointers dangling.
    for (b2Fixture* f : deferredFixtureDestroys_) f->GetBody()->DestroyFixture(f);
    deferredFixtureDestroys_.clear();
    for (b2Body* body : deferredBodyDestroys_) world_->DestroyBody(body);
    deferredBodyDestroys_.clear();
    auto pending = std::move(deferredAttaches_);
    deferredAttaches_.clear();
    for (auto& ref : pending) {
        Component* comp = ref.get();
        // The component may have been destroyed, or marked for it, since it was queued.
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
                // The queue does not say whether the shape changed or the rigidbody left, so both
                // are handled; applyBodyType returns at once if the type already fits.
                applyBodyType(*c->body_);
                colliderShapeChanged(*c);
            }
        }
    }
}

// Stepping.

void PhysicsWorld::onFixedUpdate(Engine& engine) {
    const Time& time = engine.time();
    if (time.timeScale() <= 0 || time.deltaTime() <= 0) return;
    accumulator_ += time.deltaTime();
    constexpr double dt = Time::kFixedDeltaTime;
    // A frame of 0.04 s runs two steps of 1/60 s and leaves about 0.0067 s for later. The small
    // tolerance lets a frame of one step's length count as a step even when rounding leaves the
    // sum a hair short.
    for (int n = 0; accumulator_ >= dt - 1e-7; n++) {
        if (n == kMaxStepsPerFrame) {
            accumulator_ = 0;  // a slow frame must not make the next one slower
            break;
        }
        step();
        accumulator_ -= dt;
    }
}

// The order matters: deferred work needs the world unlocked and comes before the read-back, so
// that sees the final bodies. Trigger hooks run last, when objects stand at their new places and
// may be moved or destroyed.
void PhysicsWorld::step() {
    pushObjects();
    if (contactsStale_) {
        // Box2D would pair a switched body's proxies only after the next step, leaving a block
        // that was just unfrozen to fall one step through its neighbours.
        const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
        contactsStale_ = false;
    }
    const auto began = std::chrono::steady_clock::now();
    world_->Step(Time::kFixedDeltaTime, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    steps_++;
    runDeferred();
    pullObjects();
    dispatchTriggers();
}

namespace {

// Where an object stands, as position(), eulerAngles() and lossyScale() give it; a root object's
// own values without a call, as most bodies are roots and this runs for every body every step.
struct Pose {
    Vec2 position;
    float angle;
    Vec2 scale;
    bool active;
};

Pose poseOf(const SceneObject& o) {
    // These values must equal what position() and the other getters return, bit for bit:
    // pushObjects compares them exactly with values stored from those getters, and a difference
    // would look like a move by code.
    if (!o.parent()) {
        Vec3 p = o.localPosition(), s = o.localScale();
        return {{p.x, p.y}, o.localEulerAngles().z, {s.x, s.y}, o.activeSelf() && !o.isPrototype()};
    }
    return {o.position().xy(), o.eulerAngles().z, planarScale(o), o.activeInHierarchy()};
}

}  // namespace

void PhysicsWorld::pushObjects() {
    for (auto& rec : bodies_) {
        PhysicsBody& b = *rec;
        SceneObject& o = *b.object;
        const Pose pose = poseOf(o);
        // There is no activation hook: follow the object's state here.
        bool enabled = pose.active && !o.isDestroyPending() && (!b.rigidbody || b.rigidbody->enabled());
        if (b.body->IsEnabled() != enabled) b.body->SetEnabled(enabled);
        // A disabled body skips the rest. Its record keeps the old values, so the comparisons
        // below catch up with the changes once it is enabled again.
        if (!enabled) continue;

        bool massChanged = false;
        for (Collider* c : b.colliders)
            if (c->enabled() != c->built_) {
                // The same two calls serve both ways: destroying does nothing without fixtures,
                // and building makes none for a disabled collider.
                destroyFixtures(*c);
                buildFixtures(*c);
                massChanged = true;
            }
        if (!(pose.scale == b.scale)) {
            b.scale = pose.scale;
            // Scale is baked into the shapes, so they are made anew. rebuildAll also applies the
            // mass, which settles any change noted above.
            rebuildAll(b);
            massChanged = false;
        }
        if (o.layer() != b.layer) {
            b.layer = o.layer();
            refilter(b);
        }
        if (massChanged && b.rigidbody) b.rigidbody->applyMass();

        if (pose.position == b.position && pose.angle == b.angle) continue;
        // Moved by code: teleport.
        b.body->SetTransform(toMetres(pose.position), pose.angle * kDegToRad);
        // SetTransform does not wake a body; a sleeping block moved into mid-air would hang there.
        if (b.body->GetType() == b2_dynamicBody) b.body->SetAwake(true);
        b.position = pose.position;
        b.angle = pose.angle;
        b.bodyPosition = fromB2(b.body->GetPosition());
        b.bodyAngle = b.body->GetAngle();
    }
}

void PhysicsWorld::pullObjects() {
    for (auto& rec : bodies_) {
        PhysicsBody& b = *rec;
        b2Body* body = b.body;
        if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        // Box2D moves no sleeping body, except in the step that put it to sleep.
        bool awake = body->IsAwake(), skip = !awake && !b.awakeAtPull;
        // In the step that puts a body to sleep, awake is false but the saved flag is true, so it
        // is read one last time. From the next step both are false and it is skipped.
        b.awakeAtPull = awake;
        if (skip) continue;
        Vec2 bp = fromB2(body->GetPosition());
        float ba = body->GetAngle();
        if (bp == b.bodyPosition && ba == b.bodyAngle) continue;
        b.bodyPosition = bp;
        b.bodyAngle = ba;
        SceneObject& o = *b.object;
        Vec2 p = toUnits(body->GetPosition());
        // Box2D knows just x, y and the turn about z, so the object keeps its own depth here and
        // its other two angles below.
        o.setPosition({p.x, p.y, o.position().z});
        Vec3 e = o.eulerAngles();
        e.z = ba * kRadToDeg;
        o.setEulerAngles(e);
        // Stored as the object returns them, since passing through parents can round. Otherwise
        // the next pushObjects would teleport the body and wake it.
        b.position = o.position().xy();
        b.angle = o.eulerAngles().z;
    }
}

void PhysicsWorld::dispatchTriggers() {
    std::vector<TriggerTracker::Pair> pairs;
    triggers_->afterStep(pairs,
                         [this](const Collider& a, const Collider& b) { return stillOverlapping(a, b); });
    if (pairs.empty()) return;
    // Hooks may destroy anything; hold the pairs weakly.
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> events;
    events.reserve(pairs.size());
    for (auto& [a, b] : pairs) events.emplace_back(a, b);
    auto deliver = [](const Ref<Collider>& self, const Ref<Collider>& other) {
        if (!self || !other || self->isDestroyPending() || other->isDestroyPending()) return;
        // A hook may add or remove components, so the list is copied as weak references and each
        // is checked again just before its call.
        std::vector<Ref<Component>> targets;
        for (const auto& c : self->object().components()) targets.emplace_back(c.get());
        for (const auto& t : targets) {
            Component* c = t.get();
            if (c && other && c->isCreated() && c->isActiveAndEnabled()) c->onTriggerEnter(*other);
        }
    };
    for (const auto& [a, b] : events) {
        // Both sides are told. If the first hook destroys either collider, the second delivery
        // returns at once.
        deliver(a, b);
        deliver(b, a);
    }
}

bool PhysicsWorld::stillOverlapping(const Collider& a, const Collider& b) const {
    if (!a.body_ || !b.body_) return false;
    const b2Body* ba = a.body_->body;
    const b2Body* bb = b.body_->body;
    if (ba == bb || !ba->IsEnabled() || !bb->IsEnabled()) return false;
    if (!layersCollide(a.body_->layer, b.body_->layer)) return false;
    // Tests the shapes at their present transforms instead of relying on stored contacts; one
    // touching pair of fixtures is enough. Index 0 names the single child that circles and
    // polygons have.
    for (const b2Fixture* fa : a.fixtures_)
        for (const b2Fixture* fb : b.fixtures_)
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(), bb->GetTransform()))
                return true;
    return false;
}

// Queries.

bool PhysicsWorld::fixtureCounts(const b2Fixture* f, std::uint32_t layerMask, bool hitTriggers) const {
    const Collider* c = colliderOf(f);
    // Component and object state is checked afresh, because a query made during a step cannot push
    // changes first and may meet fixtures that are out of date.
    if (!c || c->isDestroyPending() || !c->enabled() || (f->IsSensor() && !hitTriggers)) return false;
    if (!f->GetBody()->IsEnabled()) return false;
    const SceneObject& o = c->object();
    if (o.isDestroyPending() || !o.activeInHierarchy()) return false;
    return (layerMask >> layerIndex(o.layer())) & 1u;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, std::uint32_t layerMask, bool hitTriggers) {
    // Pushing first lets a query find an object where code has just moved it. During a step bodies
    // cannot be changed, so the query takes them as they are.
    if (!isLocked()) pushObjects();
    return pick(point, layerMask, hitTriggers);
}

Collider* PhysicsWorld::pick(Vec2 point, std::uint32_t layerMask, bool hitTriggers) const {
    struct Query : b2QueryCallback {
        const PhysicsWorld* world;
        b2Vec2 p;
        std::uint32_t mask;
        bool triggers;
        Collider* best = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            // Returning true keeps the search going, so every candidate is compared and the latest
            // attached wins, whatever order Box2D reports them in.
            if (!world->fixtureCounts(f, mask, triggers) || !f->TestPoint(p)) return true;
            Collider* c = colliderOf(f);
            if (!best || c->serial_ > best->serial_) best = c;
            return true;
        }
    } query;
    query.world = this;
    query.p = toMetres(point);
    query.mask = layerMask;
    query.triggers = hitTriggers;
    b2AABB box;
    // The tiny box just gathers candidates by their bounds; TestPoint makes the exact decision.
    box.lowerBound = query.p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = query.p + b2Vec2(b2_epsilon, b2_epsilon);
    world_->QueryAABB(&query, box);
    return query.best;
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                  std::uint32_t layerMask, bool hitTriggers) {
    if (!isLocked()) pushObjects();
    float length = direction.length();
    // The comparisons are negated so that NaN also counts as a point query, and no division by a
    // near-zero length follows.
    bool point = !(length > 1e-6f) || !(maxDistance > 0);
    // Box2D reports no hit for a circle or polygon that the ray starts inside, so that case is
    // answered here with distance 0. The normal faces back along the ray: direction (3, 4) gives
    // (-0.6, -0.8).
    if (Collider* inside = pick(origin, layerMask, hitTriggers)) {
        Vec2 normal = point ? Vec2{} : direction * (-1.0f / length);
        return RaycastHit2D{inside, &inside->object(), origin, normal, 0.0f};
    }
    if (point) return std::nullopt;

    struct Cast : b2RayCastCallback {
        const PhysicsWorld* world;
        std::uint32_t mask;
        bool triggers;
        const b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            if (!world->fixtureCounts(f, mask, triggers)) return -1.0f;  // ignore it, go on
            // Reports come in no fixed order, but each accepted hit shortens the ray, so the last
            // one stored is the nearest: after a hit at 0.5, one at 0.3 replaces it and one at 0.8
            // is not reported.
            best = f;
            point = p;
            normal = n;
            fraction = frac;
            return frac;  // only nearer hits from here on
        }
    } cast;
    cast.world = this;
    cast.mask = layerMask;
    cast.triggers = hitTriggers;
    float distance = std::min(maxDistance, kLongestRay);
    Vec2 dir = direction * (1.0f / length);
    world_->RayCast(&cast, toMetres(origin), toMetres(origin + dir * distance));
    if (!cast.best) return std::nullopt;
    Collider* c = colliderOf(cast.best);
    // The fraction is a ratio of the ray's length, so it needs no unit conversion: 0.25 of a
    // 400-unit ray is 100 units.
    return RaycastHit2D{c, &c->object(), toUnits(cast.point), fromB2(cast.normal), cast.fraction * distance};
}

void registerPhysicsTypes(ComponentRegistry& registry) {
    // Collider is abstract and cannot be created by name, so just the concrete shapes are
    // registered.
    registry.add<Rigidbody2D>("Rigidbody2D");
    registry.add<BoxCollider2D>("BoxCollider2D");
    registry.add<CircleCollider2D>("CircleCollider2D");
    registry.add<PolygonCollider2D>("PolygonCollider2D");
}

}  // namespace eng
