/*
 * Answers which collider lies under a point and what a ray hits first. Outside a step, both public
 * queries first push object changes into Box2D, so they see objects moved since the last step;
 * pick then tests the point, and raycast also uses it for rays that start inside a collider.
 * fixtureCounts is the common filter for both.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <optional>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_helpers.h"
#include "engine/physics/units.h"

// PhysicsWorld: the point and ray queries.

namespace eng {
namespace {

// Box2D wants a finite ray; this is far beyond any tower.
constexpr float kLongestRay = 1e7f;

}  // namespace

// Checks the object's own state as well as the body's, since bodies follow their objects only when
// pushObjects runs. An object on layer 3 passes when bit 3 of the mask is set, for example with
// mask 8.
bool PhysicsWorld::fixtureCounts(const b2Fixture* f, std::uint32_t layerMask, bool hitTriggers) const {
    const Collider* c = colliderOf(f);
    if (!c || c->isDestroyPending() || !c->enabled() || (f->IsSensor() && !hitTriggers)) return false;
    if (!f->GetBody()->IsEnabled()) return false;
    const SceneObject& o = c->object();
    if (o.isDestroyPending() || !o.activeInHierarchy()) return false;
    return (layerMask >> layerIndex(o.layer())) & 1u;
}

Collider* PhysicsWorld::overlapPoint(Vec2 point, std::uint32_t layerMask, bool hitTriggers) {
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
            if (!world->fixtureCounts(f, mask, triggers) || !f->TestPoint(p)) return true;
            Collider* c = colliderOf(f);
            // Where colliders overlap, the highest serial wins, so the answer does not depend on
            // Box2D's visiting order.
            if (!best || c->serial_ > best->serial_) best = c;
            return true;
        }
    } query;
    query.world = this;
    query.p = toMetres(point);
    query.mask = layerMask;
    query.triggers = hitTriggers;
    b2AABB box;
    // The tiny box only finds candidates; TestPoint makes the exact decision.
    box.lowerBound = query.p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = query.p + b2Vec2(b2_epsilon, b2_epsilon);
    world_->QueryAABB(&query, box);
    return query.best;
}

std::optional<RaycastHit2D> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                  std::uint32_t layerMask, bool hitTriggers) {
    if (!isLocked()) pushObjects();
    float length = direction.length();
    // Written with negations so that a NaN length or distance also counts as a point query.
    bool point = !(length > 1e-6f) || !(maxDistance > 0);
    // Box2D's ray cast does not report a shape that contains the start, so that case is answered
    // first, at distance 0. The normal points back along the ray: direction (0, 2) gives (0, -1).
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
    // The cap also makes an infinite maxDistance usable. The hit distance is a fraction of this
    // length: 0.25 of 200 units is 50.
    float distance = std::min(maxDistance, kLongestRay);
    Vec2 dir = direction * (1.0f / length);
    world_->RayCast(&cast, toMetres(origin), toMetres(origin + dir * distance));
    if (!cast.best) return std::nullopt;
    Collider* c = colliderOf(cast.best);
    return RaycastHit2D{c, &c->object(), toUnits(cast.point), fromB2(cast.normal), cast.fraction * distance};
}

}  // namespace eng
