#include <box2d/box2d.h>

#include <chrono>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_helpers.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_tracker.h"
#include "engine/physics/units.h"

// PhysicsWorld: the fixed steps, objects and bodies kept in step around them, and the trigger hooks.

namespace eng {

void PhysicsWorld::onFixedUpdate(Engine& engine) {
    const Time& time = engine.time();
    if (time.timeScale() <= 0 || time.deltaTime() <= 0) return;
    accumulator_ += time.deltaTime();
    constexpr double dt = Time::kFixedDeltaTime;
    for (int n = 0; accumulator_ >= dt - 1e-7; n++) {
        if (n == kMaxStepsPerFrame) {
            accumulator_ = 0;  // a slow frame must not make the next one slower
            break;
        }
        step();
        accumulator_ -= dt;
    }
}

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
        if (!enabled) continue;

        bool massChanged = false;
        for (Collider* c : b.colliders)
            if (c->enabled() != c->built_) {
                destroyFixtures(*c);
                buildFixtures(*c);
                massChanged = true;
            }
        if (!(pose.scale == b.scale)) {
            b.scale = pose.scale;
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
        b.awakeAtPull = awake;
        if (skip) continue;
        Vec2 bp = fromB2(body->GetPosition());
        float ba = body->GetAngle();
        if (bp == b.bodyPosition && ba == b.bodyAngle) continue;
        b.bodyPosition = bp;
        b.bodyAngle = ba;
        SceneObject& o = *b.object;
        Vec2 p = toUnits(body->GetPosition());
        o.setPosition({p.x, p.y, o.position().z});
        Vec3 e = o.eulerAngles();
        e.z = ba * kRadToDeg;
        o.setEulerAngles(e);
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
        std::vector<Ref<Component>> targets;
        for (const auto& c : self->object().components()) targets.emplace_back(c.get());
        for (const auto& t : targets) {
            Component* c = t.get();
            if (c && other && c->isCreated() && c->isActiveAndEnabled()) c->onTriggerEnter(*other);
        }
    };
    for (const auto& [a, b] : events) {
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
    for (const b2Fixture* fa : a.fixtures_)
        for (const b2Fixture* fb : b.fixtures_)
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(), bb->GetTransform()))
                return true;
    return false;
}

}  // namespace eng
