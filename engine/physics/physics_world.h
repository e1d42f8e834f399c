#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;
class b2World;

namespace eng {

class Collider;
class ComponentRegistry;
class Rigidbody2D;
class TriggerTracker;
struct PhysicsBody;

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit2D {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec2 point;          // units
    Vec2 normal;         // unit length; zero for a point pick
    float distance = 0;  // units from the origin
};

/// The 2D physics of the engine: one Box2D world stepped at Time::kFixedDeltaTime on scaled
/// time. Objects and bodies are kept in step around every step (see docs/PHYSICS.md); trigger
/// hooks run after the step, never inside Box2D.
class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* of(Engine& engine) { return engine.module<PhysicsWorld>(); }

    /// A slow frame runs at most this many steps; the rest of its time is dropped.
    static constexpr int kMaxStepsPerFrame = 8;
    /// Solver iterations of each step: towers of 70-unit rows stand still with these (docs/TOWER.md).
    static constexpr int kVelocityIterations = 16;
    static constexpr int kPositionIterations = 6;

    void onFixedUpdate(Engine& engine) override;

    /// Metres per second squared.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    /// Whether colliders on layers a and b (0..31) collide; all pairs do by default. Queries
    /// are filtered by their own layer mask instead.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    /// The first collider along the ray from `origin` (units) in `direction`, up to
    /// `maxDistance` units. A ray that starts inside a collider hits it at distance 0. A ray
    /// of no length (zero direction or distance) picks the point like overlapPoint. Colliders
    /// on inactive or dying objects never answer. Triggers answer unless hitTriggers is false.
    /// Queries see objects as they are now: moves, scale and activity since the last step are
    /// taken over first.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction,
                                        float maxDistance = std::numeric_limits<float>::infinity(),
                                        std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    /// The collider under a world point (units); where several overlap, the one created last.
    Collider* overlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers, bool hitTriggers = true);

    int bodyCount() const;
    std::int64_t stepCount() const { return steps_; }
    /// Wall seconds spent in Box2D's steps so far (for benchmarks that split a frame's cost).
    double stepSeconds() const { return stepSeconds_; }
    /// True while Box2D is inside a step (bodies cannot be made or removed then).
    bool isLocked() const;
    b2World& box2d() { return *world_; }

    // Used by the physics components.
    void attach(Rigidbody2D& rigidbody);
    void detach(Rigidbody2D& rigidbody);
    void attach(Collider& collider);
    void detach(Collider& collider);
    void rigidbodyTypeChanged(Rigidbody2D& rigidbody);
    void colliderShapeChanged(Collider& collider);

private:
    class LayerFilter;

    PhysicsBody& bodyFor(SceneObject& object);
    void startAfreshIfEmpty();
    void releaseIfUnused(PhysicsBody& body);
    void applyBodyType(PhysicsBody& body);
    void buildFixtures(Collider& collider);
    void destroyFixtures(Collider& collider);
    void rebuildAll(PhysicsBody& body);
    void refilter(PhysicsBody& body);
    void step();
    void pushObjects();
    void pullObjects();
    void dispatchTriggers();
    void runDeferred();
    Collider* pick(Vec2 point, std::uint32_t layerMask, bool hitTriggers) const;
    bool fixtureCounts(const b2Fixture* fixture, std::uint32_t layerMask, bool hitTriggers) const;
    bool stillOverlapping(const Collider& a, const Collider& b) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<TriggerTracker> triggers_;
    std::unique_ptr<LayerFilter> filter_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::unordered_map<const SceneObject*, PhysicsBody*> byObject_;
    std::uint32_t collisionMasks_[32];
    bool contactsStale_ = false;
    double accumulator_ = 0;
    std::int64_t steps_ = 0;
    double stepSeconds_ = 0;
    std::uint64_t nextSerial_ = 1;
    // Work asked for while Box2D was locked, done after the step.
    std::vector<b2Fixture*> deferredFixtureDestroys_;
    std::vector<b2Body*> deferredBodyDestroys_;
    std::vector<Ref<Component>> deferredAttaches_;
};

/// Registers Rigidbody2D and the colliders as content types.
void registerPhysicsTypes(ComponentRegistry& registry);

}  // namespace eng
