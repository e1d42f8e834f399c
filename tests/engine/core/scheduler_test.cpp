/*
 * Checks delayed calls, which belong to a component and are run by the engine's frames. The tests
 * schedule counters or list entries, step frames of fixed length and compare what has run. They
 * cover the order of due calls, waiting in scaled time, and the dropping of calls whose owner is
 * destroyed or deactivated.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Has no behaviour of its own; it exists to own delayed calls.
struct Owner : Component {};

class SchedulerTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; i++) engine.frame(kFrame);
    }
    eng::test::TestEngine engine;
    // The initialiser uses the engine, so this member must stay declared after it.
    Owner* owner = engine.createObject("Owner")->addComponent<Owner>();
};

TEST_F(SchedulerTest, ZeroWaitNeverRunsInsideTheSchedulingCall) {
    int calls = 0;
    engine.delay(*owner, 0, [&] {
        calls++;
        engine.delay(*owner, 0, [&] { calls += 10; });  // scheduled from a delayed call: a later pass
    });
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    frames(1);
    EXPECT_EQ(calls, 11);
}

TEST_F(SchedulerTest, WaitsInScaledTimeAndHoldsAtTimeScaleZero) {
    int calls = 0;
    engine.delay(*owner, 0.5, [&] { calls++; });
    frames(12);  // 0.2 s
    engine.time().setTimeScale(0);
    frames(600);  // ten seconds of a stopped clock
    EXPECT_EQ(calls, 0);
    engine.time().setTimeScale(1);
    frames(17);  // 0.483 s in all
    EXPECT_EQ(calls, 0);
    frames(1);  // 0.5 s
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 1) << "a delayed call runs once";
}

TEST_F(SchedulerTest, DueCallsRunEarliestFirst) {
    std::vector<int> order;
    engine.delay(*owner, 0.1, [&] { order.push_back(2); });
    engine.delay(*owner, 0.05, [&] { order.push_back(1); });
    engine.delay(*owner, 0.1, [&] { order.push_back(3); });
    // One long frame makes all three due together. The two calls at 0.1 s then keep the order in
    // which they were scheduled, hence 2 before 3.
    engine.frame(0.2f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, OwnerDestroyedOrDeactivatedDropsItsCalls) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> act;
    };
    const Case cases[] = {
        {"destroyed", [](SceneObject& o) { o.destroy(); }},
        {"deactivated", [](SceneObject& o) { o.setActive(false); }},
        {"parent deactivated", [](SceneObject& o) { o.parent()->setActive(false); }},
    };
    for (const auto& c : cases) {
        SceneObject* parent = engine.createObject("Parent");
        auto* o = engine.createObject("Child", parent);
        auto* own = o->addComponent<Owner>();
        int calls = 0;
        engine.delay(*own, 0.1, [&] { calls++; });
        // Two frames are about 0.033 s, so the call is still pending when the case acts on its
        // owner.
        frames(2);
        // In the first case the object is gone afterwards, and the raw pointer may be used only
        // while this handle is still true.
        Ref<SceneObject> handle(o);
        c.act(*o);
        frames(30);
        EXPECT_EQ(calls, 0) << c.name;
        if (handle) {
            // Either the child or its parent may have been switched off, so both are switched on
            // before waiting half a second more.
            o->setActive(true);
            parent->setActive(true);
            frames(30);
            EXPECT_EQ(calls, 0) << c.name << ": a dropped call does not come back on reactivation";
        }
        parent->destroy();
        frames(1);
    }
    // Dropped calls must leave the queue too, not merely be skipped when their time comes.
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

}  // namespace
}  // namespace eng
