#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/assets/registry.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world_helpers.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/trigger_tracker.h"
#include "engine/physics/units.h"

namespace eng {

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

void PhysicsWorld::startAfreshIfEmpty() {
    if (!bodies_.empty() || world_->GetBodyCount() != 0 || isLocked() || !deferredBodyDestroys_.empty())
        return;
    // An emptied Box2D world still remembers its past (proxy ids, free lists, pair order), and
    // contacts are solved in that order: a new scene gets a world as if the run had just begun, so a
    // play unfolds the same whatever was played before it.
    b2Vec2 gravity = world_->GetGravity();
    const bool sleeping = world_->GetAllowSleeping();
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_ = std::make_unique<b2World>(gravity);
    // A setting of the world, not of its past: whoever kept bodies awake still wants them so.
    world_->SetAllowSleeping(sleeping);
    triggers_ = std::make_unique<TriggerTracker>();
    world_->SetContactListener(triggers_.get());
    world_->SetContactFilter(filter_.get());
    contactsStale_ = false;
    accumulator_ = 0;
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
