/*
 * Exercises pausing and resuming a 2D body, and casting a ray that also leaves a debug line,
 * against a real engine with a physics world. The fixture registers the physics module and builds
 * box bodies; a test then calls the static helpers, steps frames and reads back the body or the
 * line list. A pause keeps the motion in a component on the body's object, and a resume takes it
 * from there and removes that component. The last test leaves the physics module out to reach the
 * error path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/debug_lines.h"
#include "game/tower/body2d_extension.h"
#include "game/tower/physics_extentsion.h"
#include "game/tower/velocity2d_tmp.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using eng::BodyType2D;
using eng::Vec2;

class PhysicsUtils : public ::testing::Test {
protected:
    PhysicsUtils() { engine.addModule(std::make_shared<eng::PhysicsWorld>(engine)); }
    // The step is fixed at 1/60 s, so 30 frames are half a second of physics.
    void frames(int n) {
        for (int i = 0; i < n; i++) engine.frame(1.0f / 60.0f);
    }
    // The box is 50 units on a side, so its edges lie 25 from `at`. The reference points at a
    // component of the object made here and is good for as long as that object lives.
    eng::Rigidbody2D& body(Vec2 at, BodyType2D type = BodyType2D::Dynamic) {
        eng::SceneObject* o = engine.createObject("Body");
        o->setPosition({at.x, at.y, 0});
        o->addComponent<eng::BoxCollider2D>()->setSize({50, 50});
        auto* rb = o->addComponent<eng::Rigidbody2D>();
        rb->setBodyType(type);
        return *rb;
    }
    static void expectNear(Vec2 actual, Vec2 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    }

    eng::test::TestEngine engine;
};

TEST_F(PhysicsUtils, APausedBodyStopsFallingAndResumesWithTheMotionItHad) {
    eng::Rigidbody2D& rb = body({0, 0});
    eng::SceneObject& owner = rb.object();
    // Counted before the pause, so the last check can tell that the record component went and
    // nothing else stayed behind.
    const std::size_t components = owner.components().size();
    rb.setVelocity({2, 1});
    rb.setAngularVelocity(90);
    Body2DExtension::Pause(rb, owner);

    EXPECT_TRUE(rb.isKinematic());
    Velocity2DTmp* kept = owner.getComponent<Velocity2DTmp>();
    ASSERT_NE(kept, nullptr);
    expectNear(kept->Velocity(), {2, 1}, "kept velocity");
    EXPECT_NEAR(kept->AngularVelocity(), 90, 1e-3f);

    frames(30);
    expectNear(rb.velocity(), {2, 1}, "gravity no longer pulls a paused body");
    // Velocities are in metres per second and positions in scene units: 1 m/s for 0.5 s is 0.5 m,
    // and the expected 50 means 100 units to the metre.
    EXPECT_NEAR(owner.position().y, 50, 1) << "it glides on at 1 m/s for half a second";

    rb.setVelocity({0, 0});  // stopped meanwhile: the kept motion is what comes back
    rb.setAngularVelocity(0);
    Body2DExtension::Resume(rb, owner);
    EXPECT_EQ(rb.bodyType(), BodyType2D::Dynamic);
    expectNear(rb.velocity(), {2, 1}, "restored velocity");
    EXPECT_NEAR(rb.angularVelocity(), 90, 1e-3f);
    // The lookup has to fail at once, in the frame of the resume; the object's component list is
    // compared after one more frame has run.
    EXPECT_EQ(owner.getComponent<Velocity2DTmp>(), nullptr);

    frames(30);
    // From 1 m/s upward, half a second of gravity gives 1 - 9.81 * 0.5 = -3.905 m/s.
    EXPECT_NEAR(rb.velocity().y, 1 - 9.81f * 0.5f, 0.1f) << "it falls again";
    frames(1);
    EXPECT_EQ(owner.components().size(), components) << "the record is gone from the object";
}

TEST_F(PhysicsUtils, ResumeWithoutAPauseChangesNothing) {
    // Kinematic is the telling case: with no record on the object, Resume must not turn the body
    // Dynamic.
    for (BodyType2D type : {BodyType2D::Dynamic, BodyType2D::Kinematic}) {
        SCOPED_TRACE(eng::bodyTypeName(type));
        eng::Rigidbody2D& rb = body({0, 0}, type);
        rb.setVelocity({-3, 4});
        rb.setAngularVelocity(-45);
        Body2DExtension::Resume(rb, rb.object());
        EXPECT_EQ(rb.bodyType(), type);
        expectNear(rb.velocity(), {-3, 4}, "velocity");
        EXPECT_NEAR(rb.angularVelocity(), -45, 1e-3f);
    }

    // A second Resume after one Pause is a resume without a pause, even in the same frame.
    eng::Rigidbody2D& rb = body({0, 0});
    rb.setVelocity({1, 0});
    Body2DExtension::Pause(rb, rb.object());
    Body2DExtension::Resume(rb, rb.object());
    // The new velocity and type differ from what the first Resume restored, {1, 0} and Dynamic, so
    // a record that was still found would fail both checks.
    rb.setVelocity({5, 5});
    rb.setBodyType(BodyType2D::Kinematic);
    Body2DExtension::Resume(rb, rb.object());
    EXPECT_TRUE(rb.isKinematic());
    expectNear(rb.velocity(), {5, 5}, "second resume");
}

TEST_F(PhysicsUtils, ADrawnRayCastReturnsTheHitAndLeavesItsLineForASecond) {
    eng::Rigidbody2D& target = body({0, 200}, BodyType2D::Static);  // its bottom edge at y 175
    // Layer 3 is the one the mask ~(1u << 3) in the table leaves out.
    target.object().setLayer(3);
    eng::DebugLines& lines = eng::DebugLines::of(engine);
    const double now = engine.time().unscaledTime();

    struct Case {
        const char* what;
        Vec2 direction;
        float distance;
        std::uint32_t mask;
        bool asRay;
        bool hits;
        // Where the line should stop: at the box's edge for a hit, at origin + direction *
        // distance for a miss, as in {1, 0} * 300 = {300, 0}.
        Vec2 end;
    } cases[] = {
        {"hit", {0, 1}, 300, eng::kAllLayers, false, true, {0, 175}},
        {"hit by a Ray2D", {0, 1}, 300, eng::kAllLayers, true, true, {0, 175}},
        {"aimed past it", {1, 0}, 300, eng::kAllLayers, false, false, {300, 0}},
        {"its layer masked out", {0, 1}, 300, ~(1u << 3), true, false, {0, 300}},
        {"too short", {0, 1}, 150, eng::kAllLayers, false, false, {0, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        auto hit = c.asRay ? PhysicsExtentsion::RaycastAndDraw(Ray2D{{0, 0}, c.direction}, c.distance, c.mask)
                           : PhysicsExtentsion::RaycastAndDraw({0, 0}, c.direction, c.distance, c.mask);
        ASSERT_EQ(hit.has_value(), c.hits);
        // On a hit the line has to end at the very point the cast reported, so that point replaces
        // the table's value, which it need only match to within 1.
        Vec2 end = c.end;
        if (hit) {
            EXPECT_EQ(hit->object, &target.object());
            EXPECT_NEAR(hit->point.y, c.end.y, 1) << "Box2D's skin";
            end = hit->point;
        }
        ASSERT_EQ(lines.lines().size(), 1u);
        const eng::DebugLines::Line& line = lines.lines()[0];
        expectNear(line.from, {0, 0}, "line start");
        expectNear(line.to, end, "line end");
        EXPECT_EQ(line.color, c.hits ? PhysicsExtentsion::kHitColor : PhysicsExtentsion::kMissColor);
        // The colours are pinned as plain values too, blue for a hit and green for a miss, so a
        // change of the constants fails here.
        EXPECT_EQ(line.color, c.hits ? (eng::Color{0, 0, 1, 1}) : (eng::Color{0, 1, 0, 1}));
        EXPECT_FALSE(line.depthTest);
        EXPECT_DOUBLE_EQ(line.until, now + PhysicsExtentsion::RAY_DISPLAY_TIME);
    }

    // An endless miss is drawn a long way, not to infinity; the line goes after its second.
    lines.clear();
    EXPECT_FALSE(PhysicsExtentsion::RaycastAndDraw(Ray2D{{0, 0}, {-1, 0}}));
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_LT(lines.lines()[0].to.x, -1e5f);
    // 55 frames are about 0.92 s, so the line is still there; 10 more make about 1.08 s, past its
    // display time.
    frames(55);
    EXPECT_EQ(lines.lines().size(), 1u);
    frames(10);
    EXPECT_TRUE(lines.empty());
}

TEST(PhysicsUtilsWithoutPhysics, ADrawnRayCastWithoutAWorldIsAnErrorAndAMiss) {
    eng::test::TestEngine engine;
    eng::LogCapture log;
    // With no world the cast must come back as a miss, log the error and draw nothing, since a
    // line would show a ray that was never cast.
    EXPECT_FALSE(PhysicsExtentsion::RaycastAndDraw({0, 0}, {0, 1}, 100));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "PhysicsExtentsion: no physics world to cast a ray in"));
    EXPECT_TRUE(eng::DebugLines::of(engine).empty());
}

}  // namespace
}  // namespace st
