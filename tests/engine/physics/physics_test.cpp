/*
 * Tests the physics module by building small scenes of bodies and colliders, stepping the engine
 * at sixty frames a second, and reading back positions, velocities, hooks and queries. Positions
 * and sizes are in engine units, 100 to a metre, while velocities are in metres per second. Most
 * tests share a fixture that adds the physics world to the engine before any object is made. A
 * second fixture on top of it loads the components from scene files, and a few tests look directly
 * at the Box2D world underneath.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/units.h"
#include "engine/render/camera.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

/// Counts trigger hooks and can act in them.
struct TriggerProbe : Component {
    int enters = 0;
    std::vector<std::string> others;
    // Set if a hook ever runs while Box2D is stepping. Bodies can't be created or destroyed then,
    // so hooks have to run after the step.
    bool sawLockedWorld = false;
    // Optional; when set, it runs at the end of the hook, after the count and the name are
    // recorded.
    std::function<void(Collider&)> action;

    void onTriggerEnter(Collider& other) override {
        enters++;
        others.push_back(other.object().name());
        if (PhysicsWorld::of(engine())->isLocked()) sawLockedWorld = true;
        if (action) action(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture shares ownership with the engine so that tests can query the world directly.
        world = std::make_shared<PhysicsWorld>(engine);
        engine.addModule(world);
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) engine.frame(1.0f / 60.0f);
    }
    /// A box collider object; with a body type it also gets a Rigidbody2D.
    SceneObject* box(const std::string& name, Vec2 at, Vec2 size,
                     std::optional<BodyType2D> type = BodyType2D::Dynamic) {
        SceneObject* o = engine.createObject(name);
        o->setPosition({at.x, at.y, 0});
        // An empty type leaves the object with a collider and no Rigidbody2D; such a collider
        // stays where it is put and doesn't fall.
        if (type) o->addComponent<Rigidbody2D>()->setBodyType(*type);
        o->addComponent<BoxCollider2D>()->setSize(size);
        return o;
    }
    // The centre is at -50 and the height is 100, so the surface lies at y = 0 and a 70-unit block
    // rests on it at about y = 35.
    SceneObject* ground() { return box("Ground", {0, -50}, {4000, 100}, std::nullopt); }
    // The object must have a Rigidbody2D, because the pointer is followed unchecked.
    static Rigidbody2D& rb(SceneObject* o) { return *o->getComponent<Rigidbody2D>(); }
    static Vec2 at(SceneObject* o) { return o->position().xy(); }

    eng::test::TestEngine engine;
    std::shared_ptr<PhysicsWorld> world;
};

TEST_F(PhysicsTest, StackOfTenBlocksStandsStill) {
    ground();
    std::vector<SceneObject*> blocks;
    for (int i = 0; i < 10; i++)
        blocks.push_back(box("Block" + std::to_string(i), {0, 35.0f + 70.0f * i}, {70, 70}));
    // Ten seconds, long enough for slow drift to show and for the stack to fall asleep.
    frames(600);
    for (int i = 0; i < 10; i++) {
        Vec2 p = at(blocks[i]);
        EXPECT_NEAR(p.x, 0.0f, 0.5f) << "block " << i;
        // Loaded contacts settle a fraction of a unit each; the skin alone would lift a row by 1.5.
        EXPECT_NEAR(p.y, 35.0f + 70.0f * i, 2.0f)
            << "block " << i << " drifted from the row it was placed on";
        EXPECT_NEAR(blocks[i]->eulerAngles().z, 0.0f, 0.5f) << "block " << i;
    }
    // The top block rests on all the others, so it is the one most exposed to movement below it.
    EXPECT_FALSE(rb(blocks[9]).isAwake()) << "a settled stack goes to sleep";
}

// Sleeping turned off before the first body is still off once that body has started the world
// afresh (a new scene's world): a settled stack stays awake.
TEST_F(PhysicsTest, SleepingTurnedOffStaysOffThroughAFreshWorld) {
    // Has to come before the first body, since the test is about the setting surviving what that
    // body triggers.
    world->box2d().SetAllowSleeping(false);
    ground();
    std::vector<SceneObject*> blocks;
    for (int i = 0; i < 5; i++)
        blocks.push_back(box("Block" + std::to_string(i), {0, 35.0f + 70.0f * i}, {70, 70}));
    frames(600);
    // The Box2D world is asked for again here instead of keeping a reference from before the first
    // body.
    EXPECT_FALSE(world->box2d().GetAllowSleeping());
    for (int i = 0; i < 5; i++) EXPECT_TRUE(rb(blocks[i]).isAwake()) << "block " << i;
}

TEST_F(PhysicsTest, ObjectsKeepWhereTheirBodiesFellAsleep) {
    // Bodies are read back only while awake, and once more in the step that puts them to sleep;
    // blocks on a parent are placed through it.
    ground();
    SceneObject* holder = engine.createObject("Holder");
    holder->setPosition({300, 0, 0});
    // The tilt makes the child's world position differ from a plain sum: local (0, 300) turned by
    // 10 degrees lands near x = 248, y = 295.
    holder->setLocalEulerAngles({0, 0, 10});
    std::vector<SceneObject*> blocks{box("Loose", {0, 200}, {70, 70})};
    SceneObject* child = box("Held", {0, 0}, {70, 70});
    // The local position set next is relative to the holder, so the parent must be in place first.
    child->setParent(holder, false);
    child->setLocalPosition({0, 300, 0});
    blocks.push_back(child);
    // Finds an object's body by looking for a dynamic one within 50 units in x. This works because
    // the blocks stay far more than 50 units apart, near 0 and near 248, and the type check leaves
    // out the ground.
    auto bodyOf = [&](SceneObject* o) {
        for (b2Body* b = world->box2d().GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && std::fabs(toUnits(b->GetPosition().x) - at(o).x) < 50)
                return b;
        // The cast gives both return statements the same type, which a lambda without a declared
        // return type needs.
        return static_cast<b2Body*>(nullptr);
    };
    // The second round repeats the checks after the sleeping blocks were moved, so the stored
    // place must be refreshed on each fall.
    for (int round = 0; round < 2; round++) {
        frames(400);
        for (SceneObject* o : blocks) {
            SCOPED_TRACE(o->name() + " round " + std::to_string(round));
            EXPECT_FALSE(rb(o).isAwake());
            b2Body* b = bodyOf(o);
            ASSERT_NE(b, nullptr);
            // A root's place is what was written; a child's went through its parent and back.
            float slack = o->parent() ? 1e-3f : 0.0f;
            // For the loose block the slack is zero, so the object's place must equal that of its
            // body exactly.
            EXPECT_NEAR(at(o).x, toUnits(b->GetPosition()).x, slack);
            EXPECT_NEAR(at(o).y, toUnits(b->GetPosition()).y, slack);
            EXPECT_NEAR(o->eulerAngles().z, b->GetAngle() * kRadToDeg, 1e-3f);
            EXPECT_NEAR(at(o).y, 35, 1) << "it rests on the ground";
        }
        // Moved by code while asleep: the body follows and falls again.
        for (SceneObject* o : blocks) o->setPosition({at(o).x + 5, 150, 0});
    }
}

TEST_F(PhysicsTest, BodyTypeSwitchesStopAndRestartAndRepeatsChangeNothing) {
    // All three start at the same height, 300 units apart, so the control shows what the others
    // would do if left alone.
    SceneObject* faller = box("Faller", {0, 1000}, {70, 70});
    SceneObject* twin = box("Twin", {300, 1000}, {70, 70});
    SceneObject* control = box("Control", {600, 1000}, {70, 70});
    frames(20);
    rb(faller).setBodyType(BodyType2D::Static);
    Vec2 frozen = at(faller);
    for (int i = 0; i < 10; i++) {
        rb(faller).setBodyType(BodyType2D::Static);
        rb(twin).setBodyType(BodyType2D::Dynamic);
        // Writes back the value just read, which must not disturb the simulation even in the last
        // digit.
        rb(twin).setVelocity(rb(twin).velocity());
        frames(1);
        // Compared exactly: a static body must not creep at all.
        EXPECT_EQ(at(faller), frozen);
    }
    // Becoming static clears the velocity, so the body later starts falling from rest instead of
    // resuming its old speed.
    EXPECT_EQ(rb(faller).velocity(), Vec2(0, 0));
    rb(faller).setBodyType(BodyType2D::Dynamic);
    frames(10);
    EXPECT_LT(at(faller).y, frozen.y - 1.0f) << "dynamic again, it falls";
    // Setting the type and velocity a body already has leaves it exactly as an untouched one.
    EXPECT_EQ(at(twin), at(control) - Vec2(300, 0));
    EXPECT_EQ(rb(twin).velocity(), rb(control).velocity());

    // A sleeping body stays asleep when its type is set again.
    ground();
    // Placed far to the side so that the three falling boxes can't land on it and wake it.
    SceneObject* sleeper = box("Sleeper", {-900, 35}, {70, 70});
    frames(120);
    ASSERT_FALSE(rb(sleeper).isAwake());
    for (int i = 0; i < 10; i++) {
        rb(sleeper).setBodyType(BodyType2D::Dynamic);
        // Box2D wakes a body when it is given a nonzero velocity or a new type, so both repeats
        // are tried on the sleeper.
        rb(sleeper).setVelocity(rb(sleeper).velocity());
        frames(1);
    }
    EXPECT_FALSE(rb(sleeper).isAwake());

    // Unfrozen on the ground, it stays on it rather than dropping a step into it.
    float rest = at(sleeper).y;
    rb(sleeper).setBodyType(BodyType2D::Static);
    frames(1);
    rb(sleeper).setBodyType(BodyType2D::Dynamic);
    frames(1);
    // One frame of free fall from rest would be about 0.27 units, well over this tolerance, so
    // contact with the ground must hold from the first step.
    EXPECT_NEAR(at(sleeper).y, rest, 0.05f);
}

TEST_F(PhysicsTest, KinematicPauseKeepsTheStoredVelocity) {
    SceneObject* o = box("Mover", {0, 0}, {50, 50});
    // Without gravity the set velocity is the only thing moving the box, so the distances can be
    // worked out exactly.
    rb(o).setGravityScale(0);
    rb(o).setVelocity({2, 0});
    frames(30);
    Vec2 stored = rb(o).velocity();
    rb(o).setBodyType(BodyType2D::Kinematic);
    // A kinematic body moves by its velocity, so the pause needs zero here as well as the type
    // change.
    rb(o).setVelocity({0, 0});
    Vec2 paused = at(o);
    frames(30);
    EXPECT_EQ(at(o), paused);
    EXPECT_TRUE(rb(o).isKinematic());
    rb(o).setBodyType(BodyType2D::Dynamic);
    rb(o).setVelocity(stored);
    frames(30);
    // 2 m/s for 30 frames is 1 m, which is 100 units.
    EXPECT_NEAR(at(o).x - paused.x, 100.0f, 0.5f) << "2 m/s for half a second";
}

TEST_F(PhysicsTest, TriggerEntersOncePerContact) {
    ground();
    // Covers x from -150 to 150 and y from 0 to 200, so the ball at y = 30 with radius 25 starts
    // inside and comes to rest inside.
    SceneObject* zone = box("Zone", {0, 100}, {300, 200}, std::nullopt);
    zone->getComponent<Collider>()->setTrigger(true);
    auto* zoneProbe = zone->addComponent<TriggerProbe>();
    SceneObject* ball = engine.createObject("Ball");
    ball->setPosition({0, 30, 0});
    ball->addComponent<Rigidbody2D>();
    ball->addComponent<CircleCollider2D>()->setRadius(25);
    auto* ballProbe = ball->addComponent<TriggerProbe>();

    frames(120);
    EXPECT_EQ(zoneProbe->enters, 1) << "resting inside fires once";
    EXPECT_EQ(ballProbe->enters, 1);
    // Each side is told about the other, so the zone's probe names the ball and the ball's probe
    // names the zone.
    EXPECT_EQ(zoneProbe->others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballProbe->others, std::vector<std::string>{"Zone"});
    EXPECT_FALSE(zoneProbe->sawLockedWorld || ballProbe->sawLockedWorld);

    // The engine's own rebuilds are not a leave: type switches, scale changes, shape edits.
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps run in order on the same pair, so each one starts from the state the previous one
    // left. The body type goes through static and kinematic back to dynamic before the shapes
    // change.
    const Step keeps[] = {
        {"static", [&] { rb(ball).setBodyType(BodyType2D::Static); }},
        {"kinematic", [&] { rb(ball).setBodyType(BodyType2D::Kinematic); }},
        {"dynamic", [&] { rb(ball).setBodyType(BodyType2D::Dynamic); }},
        {"scale",
         [&] {
             ball->setLocalScale({1.2f, 1.2f, 1});
         }},
        {"radius", [&] { ball->getComponent<CircleCollider2D>()->setRadius(20); }},
        {"zone size",
         [&] {
             zone->getComponent<BoxCollider2D>()->setSize({320, 200});
         }},
    };
    for (const auto& s : keeps) {
        s.change();
        // Several frames pass after each change, so an enter event that came late would still be
        // counted.
        frames(5);
        EXPECT_EQ(zoneProbe->enters, 1) << s.what;
    }

    // A real leave and return fires again, also by deactivation.
    ball->setPosition({1000, 30, 0});
    // At x = 1000 the ball is far outside the zone, whose right edge is now at 160. These frames
    // let the world see the contact end before the ball returns.
    frames(5);
    ball->setPosition({0, 30, 0});
    frames(5);
    EXPECT_EQ(zoneProbe->enters, 2);
    EXPECT_EQ(ballProbe->enters, 2);
    ball->setActive(false);
    frames(5);
    ball->setActive(true);
    frames(5);
    // Switching an object off ends its contacts, so switching it on inside the zone counts as a
    // new entry.
    EXPECT_EQ(zoneProbe->enters, 3);
}

TEST_F(PhysicsTest, TriggerHookMayDestroyAndCreateBodies) {
    SceneObject* zone = box("Zone", {0, 0}, {400, 400}, std::nullopt);
    zone->getComponent<Collider>()->setTrigger(true);
    auto* probe = zone->addComponent<TriggerProbe>();
    SceneObject* spawned = nullptr;
    // Destroys the ball and makes a new body in the same hook, both of which need an unlocked
    // world. The new box goes to x = 2000 so that it can't enter the zone itself.
    probe->action = [&](Collider& other) {
        other.object().destroy();
        spawned = box("Spawned", {2000, 0}, {50, 50});
    };
    SceneObject* ball = box("Ball", {0, 300}, {50, 50});
    // Kept outside the probe, because the count is read after the probe has been destroyed.
    int ballHooks = 0;  // the ball's probe dies with it
    ball->addComponent<TriggerProbe>()->action = [&](Collider&) { ballHooks++; };
    Ref<SceneObject> ballRef(ball);
    // Two bodies at this point: the zone, which has one although it has no Rigidbody2D, and the
    // ball.
    int before = world->bodyCount();
    // The ball's lower edge starts at 275 and the zone's top is at 200. Falling those 75 units
    // takes about 0.39 s, so half a second is enough.
    frames(30);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_EQ(ballHooks, 0) << "the other half of a pair destroyed meanwhile is skipped";
    EXPECT_FALSE(probe->sawLockedWorld);
    EXPECT_FALSE(ballRef);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(world->bodyCount(), before) << "one body went, one came";
    EXPECT_NE(spawned->getComponent<Rigidbody2D>()->velocity().y, 0.0f) << "the new body simulates";
}

TEST_F(PhysicsTest, TimeScaleZeroFreezesBodies) {
    SceneObject* o = box("Faller", {0, 1000}, {70, 70});
    frames(10);
    std::int64_t steps = world->stepCount();
    // At normal speed a frame of a sixtieth of a second makes exactly one step.
    EXPECT_EQ(steps, 10);
    engine.time().setTimeScale(0);
    Vec2 frozen = at(o);
    frames(30);
    EXPECT_EQ(world->stepCount(), steps);
    EXPECT_EQ(at(o), frozen);
    engine.time().setTimeScale(0.5f);
    frames(30);
    // At half speed two frames add up to one step, so 30 frames give 15; time too short for a step
    // is carried over, not lost.
    EXPECT_EQ(world->stepCount(), steps + 15) << "half speed, half the steps";
    engine.time().setTimeScale(1);
    frames(1);
    EXPECT_LT(at(o).y, frozen.y);
    engine.frame(2.0f);  // a stall counts at most a third of a second, and steps are capped
    // The 16 are the 15 steps at half speed plus the single frame after it; the long frame adds no
    // more than the cap.
    EXPECT_EQ(world->stepCount(), steps + 16 + PhysicsWorld::kMaxStepsPerFrame);
}

TEST_F(PhysicsTest, TapPicksTheColliderUnderIt) {
    SceneObject* camObj = engine.createObject("Camera");
    // Off the origin, so a conversion that ignored the camera's position would pick the wrong
    // spot.
    camObj->setPosition({0, 200, -10});
    Camera* cam = camObj->addComponent<Camera>();
    box("Red", {100, 200}, {100, 100}, std::nullopt);
    SceneObject* blue = box("Blue", {-150, -100}, {100, 100}, std::nullopt);
    blue->setLayer(3);
    box("Under", {300, 300}, {100, 100}, std::nullopt);
    // Under covers x from 250 to 350 and Over from 270 to 370. A tap at 310 is in both and must
    // pick Over, while 260 is in Under alone.
    box("Over", {320, 300}, {100, 100}, std::nullopt);  // made later: on top
    SceneObject* sensor = box("Sensor", {-150, 400}, {100, 100}, std::nullopt);
    sensor->getComponent<Collider>()->setTrigger(true);
    // One frame runs before the queries, after all the colliders have been placed.
    frames(1);

    struct Case {
        Vec2 world;
        // One bit per layer: 1u << 3 keeps Blue's layer alone and its complement leaves out just
        // that layer.
        std::uint32_t mask;
        bool triggers;
        const char* expected;  // null: nothing
    };
    const Case cases[] = {
        {{100, 200}, kAllLayers, true, "Red"},     {{140, 240}, kAllLayers, true, "Red"},
        {{-150, -100}, kAllLayers, true, "Blue"},  {{-150, -100}, ~(1u << 3), true, nullptr},
        {{-150, -100}, 1u << 3, true, "Blue"},     {{100, 200}, 1u << 3, true, nullptr},
        {{310, 300}, kAllLayers, true, "Over"},    {{260, 300}, kAllLayers, true, "Under"},
        {{-150, 400}, kAllLayers, true, "Sensor"}, {{-150, 400}, kAllLayers, false, nullptr},
        {{0, 0}, kAllLayers, true, nullptr},
    };
    for (const auto& c : cases) {
        // The point goes to the screen and back, so the test covers the camera conversion in both
        // directions as a real tap would use it.
        Vec2 screen = cam->worldToScreen(c.world, engine.screen());
        Vec2 tap = cam->screenToWorld(screen, engine.screen());
        // With no direction and no length the ray becomes a point query, and it must agree with
        // overlapPoint in each case.
        auto hit = world->raycast(tap, {0, 0}, 0, c.mask, c.triggers);
        Collider* picked = world->overlapPoint(tap, c.mask, c.triggers);
        std::string where = "at " + std::to_string(c.world.x) + "," + std::to_string(c.world.y);
        if (!c.expected) {
            EXPECT_FALSE(hit) << where;
            EXPECT_EQ(picked, nullptr) << where;
            continue;
        }
        ASSERT_TRUE(hit) << where;
        EXPECT_EQ(hit->object->name(), c.expected) << where;
        EXPECT_EQ(hit->collider, picked) << where;
        EXPECT_EQ(hit->distance, 0.0f);
    }
}

// The boxes are 100 units wide, so High spans y from 250 to 350 and Low from -50 to 50. A ray down
// from 600 meets High after 250 units. With High's layer masked out it goes on to Low after 550,
// and with a maximum length of 200 it hits nothing.
TEST_F(PhysicsTest, RaysHitTheFirstColliderAlongThem) {
    box("Low", {0, 0}, {100, 100}, std::nullopt);
    box("High", {0, 300}, {100, 100}, std::nullopt)->setLayer(2);
    struct Case {
        // The direction may have any length: {0, -5} must still report a distance in units, not in
        // multiples of itself.
        Vec2 origin, direction;
        float maxDistance;
        std::uint32_t mask;
        const char* expected;
        // A ray that starts inside a collider reports distance 0 and a normal pointing back
        // against its direction.
        float distance;
        Vec2 normal;
    };
    const Case cases[] = {
        {{0, 600}, {0, -1}, 1000, kAllLayers, "High", 250, {0, 1}},
        {{0, 600}, {0, -5}, 1000, ~(1u << 2), "Low", 550, {0, 1}},
        {{0, 600}, {0, -1}, 200, kAllLayers, nullptr, 0, {}},
        {{-400, 10}, {1, 0}, 1000, kAllLayers, "Low", 350, {-1, 0}},
        {{-400, 10}, {-1, 0}, 1000, kAllLayers, nullptr, 0, {}},
        {{10, 10}, {1, 0}, 1000, kAllLayers, "Low", 0, {-1, 0}},  // starts inside
    };
    for (const auto& c : cases) {
        auto hit = world->raycast(c.origin, c.direction, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit->object->name(), c.expected);
        // The tolerance of 1.5 units leaves room for the small skin around Box2D's polygons.
        EXPECT_NEAR(hit->distance, c.distance, 1.5f) << c.expected;
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
        Vec2 dir = c.direction * (1.0f / c.direction.length());
        // The hit point must agree with the reported distance along the normalised direction.
        Vec2 expectedPoint = c.origin + dir * hit->distance;
        EXPECT_NEAR(hit->point.x, expectedPoint.x, 0.01f);
        EXPECT_NEAR(hit->point.y, expectedPoint.y, 0.01f);
    }
}

TEST_F(PhysicsTest, MovingByCodeTeleportsTheBody) {
    ground();
    SceneObject* crate = box("Crate", {0, 35}, {70, 70});
    SceneObject* post = box("Post", {500, 50}, {20, 100}, std::nullopt);
    frames(120);
    // The crate has to be asleep here, or the test would not show that moving it also wakes it.
    ASSERT_FALSE(rb(crate).isAwake());
    crate->setPosition({-400, 600, 7});
    // The post has no Rigidbody2D, yet its collider must follow the object too.
    post->setPosition({-500, 50, 0});
    frames(1);
    EXPECT_NEAR(at(crate).x, -400, 0.01f);
    EXPECT_LT(at(crate).y, 600) << "woken where it was put, it falls";
    // One step of falling is about 0.27 units, so the crate must still be close to where it was
    // put.
    EXPECT_GT(at(crate).y, 590);
    EXPECT_EQ(crate->position().z, 7) << "z is the object's own";
    EXPECT_EQ(world->overlapPoint({-500, 50}), post->getComponent<Collider>());
    // The old place must be empty, or the query would still be finding the collider where it used
    // to be.
    EXPECT_EQ(world->overlapPoint({500, 50}), nullptr);
    crate->setEulerAngles({0, 0, 30});
    frames(1);
    EXPECT_NEAR(crate->eulerAngles().z, 30, 1);
}

TEST_F(PhysicsTest, MassIsExactAndSpreadByDensity) {
    SceneObject* o = engine.createObject("Player");
    auto* body = o->addComponent<Rigidbody2D>();
    auto* left = o->addComponent<BoxCollider2D>();
    left->setOffset({-50, 0});
    auto* right = o->addComponent<BoxCollider2D>();
    right->setOffset({50, 0});
    // With equal boxes of density 1 and 3 centred at -0.5 m and 0.5 m, the centre of mass is (-0.5
    // + 3 * 0.5) / 4 = 0.25 m.
    right->setDensity(3);
    // The Player's body is the only one in this world, so the head of the list is the right one.
    b2Body* b2 = world->box2d().GetBodyList();
    ASSERT_NE(b2, nullptr);
    // The mass set on the body wins over what the shapes would add up to; their densities decide
    // just how it is spread.
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_FLOAT_EQ(b2->GetMass(), 1.0f);
    EXPECT_NEAR(b2->GetLocalCenter().x, 0.25f, 1e-3f) << "three quarters of the mass sit on the right";
    // Changing the mass scales all parts alike, so the centre of mass checked further down stays
    // at 0.25 m.
    body->setMass(body->mass() * 1.5f);
    EXPECT_FLOAT_EQ(b2->GetMass(), 1.5f);
    auto* sensor = o->addComponent<CircleCollider2D>();
    sensor->setTrigger(true);
    sensor->setRadius(500);
    EXPECT_FLOAT_EQ(b2->GetMass(), 1.5f) << "triggers weigh nothing";
    EXPECT_NEAR(b2->GetLocalCenter().x, 0.25f, 1e-3f);
    // Box2D gives a static body no mass, so the set mass has to be put back when the body is
    // dynamic again.
    body->setBodyType(BodyType2D::Static);
    body->setBodyType(BodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(b2->GetMass(), 1.5f) << "kept across type switches";
    body->setAutoMass(true);
    // Now the densities count in full: 1 square metre at 1 plus 1 square metre at 3 makes 4.
    EXPECT_NEAR(body->mass(), 4.0f, 0.2f) << "two 1 m boxes at density 1 and 3";
}

TEST_F(PhysicsTest, VelocityCappedEachFrameHoldsTheCap) {
    SceneObject* o = box("Faller", {0, 5000}, {70, 70});
    constexpr float cap = 3.0f;
    float y = 0;
    for (int i = 0; i < 120; i++) {
        // Taken halfway, when the box has long been at the cap, so the measured distance covers
        // exactly the last 60 frames.
        if (i == 60) y = at(o).y;
        frames(1);
        Vec2 v = rb(o).velocity();
        // Scales the whole vector, which keeps its direction and brings its length down to the
        // cap.
        if (v.length() > cap) rb(o).setVelocity(v * (cap / v.length()));
    }
    EXPECT_FLOAT_EQ(rb(o).velocity().length(), cap);
    float fell = y - at(o).y;
    EXPECT_GT(fell, cap * 100 * 0.98f) << "a second at the cap";
    // Gravity adds 9.81 / 60 m/s before the step moves the box, so the speed during a step may
    // exceed the cap by that much. The fall must lie between about 294 and 320 units.
    EXPECT_LT(fell, (cap + 9.81f / 60) * 100 * 1.01f);
}

TEST_F(PhysicsTest, DestroyedAndInactiveObjectsLeaveTheWorld) {
    SceneObject* floor = box("Floor", {0, 0}, {400, 20}, std::nullopt);
    SceneObject* shelf = box("Shelf", {0, 300}, {400, 20}, std::nullopt);
    SceneObject* crate = box("Crate", {0, 400}, {50, 50});
    // Objects without a Rigidbody2D have a body as well, so the floor and the shelf count along
    // with the crate.
    EXPECT_EQ(world->bodyCount(), 3);
    shelf->setActive(false);
    EXPECT_EQ(world->overlapPoint({0, 300}), nullptr) << "inactive at once for queries";
    EXPECT_FALSE(world->raycast({0, 350}, {0, -1}, 100));
    frames(60);
    EXPECT_LT(at(crate).y, 280) << "falls through the inactive shelf";
    EXPECT_GT(at(crate).y, 0) << "lands on the floor";
    shelf->setActive(true);
    // Reactivation is also visible to queries at once, with no frame in between.
    EXPECT_EQ(world->overlapPoint({0, 300}), shelf->getComponent<Collider>());

    floor->getComponent<Collider>()->setEnabled(false);
    frames(30);
    EXPECT_LT(at(crate).y, -20) << "a disabled collider is gone too";

    crate->destroy();
    EXPECT_EQ(world->bodyCount(), 3) << "until the end of the frame";
    frames(1);
    // Floor and shelf remain: a disabled collider no longer collides, but its body still counts.
    EXPECT_EQ(world->bodyCount(), 2);
    // Removes the component and leaves the object alive, so this tests the body going with its
    // last physics component.
    engine.destroy(shelf->getComponent<Collider>());
    frames(1);
    EXPECT_EQ(world->bodyCount(), 1) << "a body without components goes";
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoCollides) {
    SceneObject* floor = box("Floor", {0, 0}, {2000, 20}, std::nullopt);
    floor->setLayer(20);
    SceneObject* ghost = box("Ghost", {-200, 100}, {50, 50});
    ghost->setLayer(9);
    SceneObject* solid = box("Solid", {200, 100}, {50, 50});
    solid->setLayer(10);
    world->setLayerCollision(9, 20, false);
    // Set as (9, 20) and asked as (20, 9), so the matrix must be symmetric.
    EXPECT_FALSE(world->layersCollide(20, 9));
    EXPECT_TRUE(world->layersCollide(10, 20));
    frames(60);
    EXPECT_LT(at(ghost).y, -100);
    EXPECT_GT(at(solid).y, 0);
    // The box is already resting on the floor, so the layer change has to end an existing contact,
    // not just prevent new ones.
    solid->setLayer(9);  // moves into a layer that passes through
    frames(60);
    EXPECT_LT(at(solid).y, -100);
}

// Uses its own engine, because the fixture would already have added the module before the collider
// is made.
TEST(PhysicsWorldTest, ComponentsMadeBeforeTheModuleJoinIt) {
    eng::test::TestEngine engine;
    SceneObject* o = engine.createObject("Early");
    o->addComponent<CircleCollider2D>();
    auto world = std::make_shared<PhysicsWorld>(engine);
    engine.addModule(world);
    EXPECT_EQ(world->bodyCount(), 1);
    // The circle sits at the origin with its default radius, so the query shows that the shape
    // joined along with the body.
    EXPECT_EQ(world->overlapPoint({10, 10}), o->getComponent<Collider>());
}

TEST(PolygonPartTest, ChecksConvexParts) {
    using Path = PolygonCollider2D::Path;
    struct Case {
        Path path;
        // Holds a fragment of the expected message, so the surrounding wording may change without
        // breaking the case.
        const char* problem;  // "" when fine
    };
    // The last path is a five-pointed star. It turns the same way at each corner, so a test of the
    // turns alone would take it for convex. The path with nine points is one over the limit of
    // eight.
    const Case cases[] = {
        {{{0, 0}, {70, 0}, {0, 70}}, ""},
        {{{0, 0}, {0, 70}, {70, 70}, {70, 0}}, ""},  // clockwise
        {{{0, 0}, {35, 0}, {70, 0}, {70, 70}}, ""},  // a point on an edge
        {{{0, 0}, {70, 0}}, "at least 3"},
        {{{0, 0}, {10, 0}, {20, 1}, {30, 3}, {40, 6}, {50, 10}, {60, 15}, {70, 21}, {80, 28}}, "at most 8"},
        {{{0, 0}, {70, 0}, {20, 20}, {0, 70}}, "not convex"},
        {{{0, 0}, {70, 0}, {70, 0.1f}, {0, 70}}, "repeats a point"},
        {{{0, 0}, {35, 0}, {70, 0}}, "no area"},
        {{{0, 100}, {59, -81}, {-95, 31}, {95, 31}, {-59, -81}}, "crosses itself"},
    };
    for (const auto& c : cases) {
        // Returns an empty string for a usable part, otherwise a description of what is wrong with
        // it.
        std::string why = PolygonCollider2D::checkPart(c.path);
        if (std::string(c.problem).empty())
            EXPECT_EQ(why, "");
        else
            EXPECT_NE(why.find(c.problem), std::string::npos) << "got '" << why << "' for " << c.problem;
    }
}

// Adds loading from scene files to the physics fixture, so the same world can be checked after its
// components were read from JSON.
class PhysicsContentTest : public PhysicsTest {
protected:
    // Wraps the given JSON array of objects in a scene called Level, loads it at once and returns
    // the loader's error, empty on success. It may be called repeatedly in one test, since each
    // call writes both files again.
    std::string load(const std::string& objects) {
        dir.write("build.json", R"({"kind": "build", "scenes": ["Level"]})");
        dir.write("Scenes/Level.json", R"({"kind": "scene", "objects": )" + objects + "}");
        eng::Resources::of(engine).setRoots({dir.path()});
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns a string.
        EXPECT_EQ(loadBuildList(engine), "");
        return engine.loadSceneNow("Level");
    }
    test::TempDir dir;
};

TEST_F(PhysicsContentTest, SceneFieldsLoadByName) {
    LogCapture log;
    ASSERT_EQ(load(R"([
        {"name": "Crate", "position": [0, 500], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2.5, "gravityScale": 0.5,
             "fixedRotation": true, "velocity": [1, 0], "linearDamping": 0.1},
            {"type": "BoxCollider2D", "size": [70, 35], "offset": [0, 10], "friction": 0.8,
             "bounciness": 0.2}]},
        {"name": "Wedge", "position": [300, 0], "components": [
            {"type": "PolygonCollider2D", "isTrigger": true, "paths": [
                [[0, 0], [70, 0], [0, 70]],
                [[0, 0], [70, 0], [20, 20], [0, 70]]]}]},
        {"name": "Ball", "position": [-300, 0], "components": [
            {"type": "CircleCollider2D", "radius": 30}]}])"),
              "");
    SceneObject* crate = engine.find("Crate");
    auto& body = rb(crate);
    EXPECT_EQ(body.bodyType(), BodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(body.mass(), 2.5f);
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.5f);
    EXPECT_TRUE(body.fixedRotation());
    EXPECT_EQ(body.velocity(), Vec2(1, 0));
    auto* crateBox = crate->getComponent<BoxCollider2D>();
    EXPECT_EQ(crateBox->size(), Vec2(70, 35));
    EXPECT_FLOAT_EQ(crateBox->friction(), 0.8f);
    // The box is 35 high and centred at 500 + 10, so it covers y from 492.5 to 527.5. Without the
    // offset it would cover 482.5 to 517.5 and both queries would come out the other way.
    EXPECT_EQ(world->overlapPoint({0, 525}), crateBox) << "the offset moves the box up";
    EXPECT_EQ(world->overlapPoint({0, 485}), nullptr);

    auto* wedge = engine.find("Wedge")->getComponent<PolygonCollider2D>();
    EXPECT_TRUE(wedge->isTrigger());
    // A part that can't be used is reported and skipped while the rest of the collider and the
    // scene still load. Parts are counted from zero, so part 1 in the message is the second path.
    EXPECT_EQ(wedge->validPartCount(), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "PolygonCollider2D on 'Wedge': part 1 is not convex"));
    // The wedge stands at x = 300, so this is the point (10, 10) of its first triangle.
    EXPECT_EQ(world->overlapPoint({310, 10}), wedge);
    EXPECT_EQ(world->overlapPoint({-300, 25}), engine.find("Ball")->getComponent<Collider>());
    frames(30);
    EXPECT_NEAR(at(crate).x, 50, 0.5f) << "kinematic at 1 m/s for half a second";
}

// Unlike a polygon part with an unusable shape, a value of the wrong form makes the whole load
// fail. The message leads to the exact spot, down to the item within a nested list.
TEST_F(PhysicsContentTest, BadFieldsFailTheLoad) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "Rigidbody2D", "bodyType": "Sideways"})",
         "Rigidbody2D: field 'bodyType': expected \"Dynamic\", \"Kinematic\" or \"Static\", got "
         "\"Sideways\""},
        {R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1]]]})",
         "field 'paths': item 0: item 1: expected [x, y]"},
        {R"({"type": "BoxCollider2D", "size": 5})", "field 'size': expected [x, y]"},
    };
    for (const auto& c : cases) {
        LogCapture quiet;
        std::string err = load(std::string(R"([{"name": "A", "components": [)") + c.component + "]}]");
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
    // Failed loads must not leave bodies behind from components that were already created.
    EXPECT_EQ(world->bodyCount(), 0);
}

}  // namespace
}  // namespace eng
