#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/hostile_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_components.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

using test::Recorder;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::journal().clear(); }
    void frames(int n) {
        for (int i = 0; i < n; i++) engine.frame(1.0f / 60.0f);
    }
    std::vector<std::string>& journal() { return Recorder::journal(); }
    Recorder* recorder(SceneObject* o, const std::string& label) {
        auto* r = o->addComponent<Recorder>();
        r->label = label;
        return r;
    }

    eng::test::TestEngine engine;
};

TEST_F(CoreTest, HooksRunInDocumentedOrder) {
    SceneObject* o = engine.createObject("A");
    Recorder* r = o->addComponent<Recorder>();
    // Created runs inside addComponent on an active object (with the default label).
    ASSERT_EQ(journal(), std::vector<std::string>{"r.created"});
    r->label = "a";
    frames(2);
    engine.broadcastAppPause(true);
    engine.broadcastAppPause(false);
    engine.broadcastAppQuit();
    o->destroy();
    EXPECT_EQ(journal().back(), "a.quit") << "destroyed waits for the end of the frame";
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.created", "a.start", "a.update", "a.pause(true)",
                                                   "a.pause(false)", "a.quit", "a.destroyed"}));
}

TEST_F(CoreTest, InactiveObjectDefersCreatedUntilActivated) {
    SceneObject* parent = engine.createObject("P");
    parent->setActive(false);
    SceneObject* child = engine.createObject("C", parent);
    recorder(child, "c");  // label is set after the created hook would have run: none ran
    EXPECT_TRUE(journal().empty());
    frames(1);
    EXPECT_TRUE(journal().empty()) << "no hooks on an inactive hierarchy";
    parent->setActive(true);
    EXPECT_EQ(journal(), std::vector<std::string>{"c.created"});
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.created", "c.start", "c.update"}));
}

TEST_F(CoreTest, ComponentAddedDuringFrameStartsNextFrame) {
    struct Spawner : Component {
        void onUpdate() override {
            if (done) return;
            done = true;
            auto* r = engine().createObject("Spawned")->addComponent<Recorder>();
            r->label = "s";
        }
        bool done = false;
    };
    engine.createObject("Host")->addComponent<Spawner>();
    frames(1);
    EXPECT_EQ(journal(), std::vector<std::string>{"r.created"});
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.created", "s.start", "s.update"}));
}

// The engine keeps its list of live components between frames; every change that decides who gets
// hooks must reach it, in the frame it happens or the next.
TEST_F(CoreTest, FrameHooksFollowEveryChangeOfWhoIsLive) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& holder, Recorder& r, SceneObject& other)> change;
        bool updatesAfter;
    };
    const Case cases[] = {
        {"nothing", [](SceneObject&, Recorder&, SceneObject&) {}, true},
        {"disabled", [](SceneObject&, Recorder& r, SceneObject&) { r.setEnabled(false); }, false},
        {"disabled and enabled",
         [](SceneObject&, Recorder& r, SceneObject&) {
             r.setEnabled(false);
             r.setEnabled(true);
         },
         true},
        {"object turned off", [](SceneObject& o, Recorder&, SceneObject&) { o.setActive(false); }, false},
        {"moved under an inactive parent",
         [](SceneObject& o, Recorder&, SceneObject& other) {
             other.setActive(false);
             o.setParent(&other, true);
         },
         false},
        {"moved under an active parent",
         [](SceneObject& o, Recorder&, SceneObject& other) { o.setParent(&other, true); }, true},
        {"destroyed", [](SceneObject& o, Recorder&, SceneObject&) { o.destroy(); }, false},
        {"component destroyed", [this](SceneObject&, Recorder& r, SceneObject&) { engine.destroy(&r); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = engine.createObject(std::string("Holder ") + c.what);
        SceneObject* other = engine.createObject(std::string("Other ") + c.what);
        Recorder* r = recorder(o, c.what);
        Ref<Recorder> alive(r);
        frames(2);
        ASSERT_EQ(r->updates, 2);
        c.change(*o, *r, *other);
        frames(2);
        if (c.updatesAfter) {
            ASSERT_TRUE(alive);
            EXPECT_EQ(alive->updates, 4);
        } else if (alive) {
            EXPECT_EQ(alive->updates, 2);
        }
    }
    // A component turned off by an earlier hook of the same frame gets no frame hook in it.
    struct Switch : Component {
        Ref<Recorder> target;
        void onUpdate() override {
            if (Recorder* t = target.get()) t->object().setActive(false);
        }
    };
    SceneObject* first = engine.createObject("Switch");
    SceneObject* second = engine.createObject("Target");
    Recorder* target = recorder(second, "target");
    frames(1);
    first->addComponent<Switch>()->target = Ref<Recorder>(target);
    frames(1);  // the switch starts and turns the target off before its hook
    EXPECT_EQ(target->updates, 1);
}

TEST_F(CoreTest, HandlesExpireAtEndOfFrameNotBefore) {
    SceneObject* o = engine.createObject("A");
    SceneObject* child = engine.createObject("Child", o);
    Recorder* r = recorder(child, "c");
    Ref<SceneObject> ho(o), hc(child);
    Ref<Recorder> hr(r);
    Ref<Component> hbase(hr);
    o->destroy();
    EXPECT_TRUE(ho && hc && hr) << "destruction is deferred";
    EXPECT_TRUE(o->isDestroyPending() && child->isDestroyPending() && r->isDestroyPending());
    EXPECT_EQ(engine.find("A"), nullptr) << "a dying object is not found any more";
    frames(1);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(hbase);
    EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(CoreTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject* o = engine.createObject("A");
    Recorder* r = recorder(o, "a");
    Ref<Recorder> h(r);
    engine.destroy(r);
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    frames(1);
    EXPECT_FALSE(h);
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(journal().back(), "a.destroyed");
}

TEST_F(CoreTest, WorldPlacementFollowsParents) {
    SceneObject* p = engine.createObject("P");
    p->setLocalPosition({100, 50, 1});
    p->setLocalEulerAngles({0, 0, 90});
    p->setLocalScale({2, 2, 1});
    SceneObject* c = engine.createObject("C", p);
    c->setLocalPosition({10, 0, 2});
    Vec3 w = c->position();
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 70, 1e-4);  // (10, 0) scaled by 2 and turned a quarter: (0, 20)
    EXPECT_NEAR(w.z, 3, 1e-4);
    EXPECT_NEAR(c->eulerAngles().z, 90, 1e-4);
    c->setPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-4);
    EXPECT_NEAR(c->position().y, 0, 1e-4);

    // Reparenting keeps the world placement by default.
    SceneObject* q = engine.createObject("Q");
    q->setLocalPosition({-30, 0, 0});
    SceneObject* d = engine.createObject("D", p);
    d->setLocalPosition({5, 5, 0});
    Vec3 before = d->position();
    d->setParent(q);
    EXPECT_NEAR(d->position().x, before.x, 1e-4);
    EXPECT_NEAR(d->position().y, before.y, 1e-4);
    EXPECT_NEAR(d->lossyScale().x, 2, 1e-4);
    EXPECT_EQ(d->path(), "Q/D");
    EXPECT_EQ(engine.find("Q/D"), d);
    EXPECT_EQ(p->find("C"), c);
}

TEST_F(CoreTest, FindFirstSkipsInactiveObjects) {
    SceneObject* a = engine.createObject("A");
    Recorder* ra = recorder(a, "a");
    a->setActive(false);
    SceneObject* b = engine.createObject("B");
    Recorder* rb = recorder(b, "b");
    EXPECT_EQ(engine.findFirst<Recorder>(), rb);
    a->setActive(true);
    EXPECT_EQ(engine.findFirst<Recorder>(), ra);
}

TEST(LogTest, TheLogFileIsRefusedAtOnceWhenAPipeOrALinkTakesItsPlace) {
    test::TempDir dir, outside;
    ASSERT_TRUE(test::makeFifo(dir / "pipe.log"));
    const auto victim = outside.write("victim.txt", "not yours");
    std::filesystem::create_symlink(victim, dir / "link.log");
    for (const char* name : {"pipe.log", "link.log"}) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        ASSERT_TRUE(test::returnsWithoutHanging([&] { Log::openFile(path); }));
        EXPECT_FALSE(Log::openFile(path));
        Log::setStderr(false);
        Log::info("a line for no file");
        Log::setStderr(true);
        Log::closeFile();
    }
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
    ASSERT_TRUE(Log::openFile((dir / "real.log").string()));
    Log::closeFile();
}

TEST(EventTest, HandlersSubscribeAndUnsubscribeSafely) {
    eng::test::TestEngine engine;
    auto ev = Event<int>::withEmptyHandler();
    EXPECT_EQ(ev.size(), 1u);
    std::vector<int> seen;
    Event<int>::Id second = 0;
    ev.subscribe([&](int v) {
        seen.push_back(v);
        ev.unsubscribe(second);  // removing a later handler during the raise stops it at once
    });
    second = ev.subscribe([&](int v) { seen.push_back(-v); });
    ev.raise(3);
    EXPECT_EQ(seen, std::vector<int>{3});

    SceneObject* owner = engine.createObject("Owner");
    ev.subscribe(*owner, [&](int v) { seen.push_back(v * 10); });
    ev.raise(1);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 10}));
    owner->destroy();
    engine.frame(1.0f / 60.0f);
    ev.raise(2);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 10, 2})) << "an owned handler dies with its owner";
    EXPECT_EQ(ev.size(), 2u);
}

TEST(RandomTest, SeededRunsRepeatAndStayInRange) {
    Random a(42), b(42);
    std::vector<int> hits(9, 0);
    for (int i = 0; i < 9000; i++) {
        int v = a.rangeInclusive(1, 9);
        ASSERT_EQ(v, b.rangeInclusive(1, 9));
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        hits[v - 1]++;
        int e = a.rangeExclusive(0, 3);
        b.rangeExclusive(0, 3);
        ASSERT_GE(e, 0);
        ASSERT_LT(e, 3);
        float f = a.range(-2.0f, 2.0f);
        b.range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    for (int h : hits) EXPECT_GT(h, 800) << "every value of the range comes up";
    EXPECT_EQ(a.rangeInclusive(5, 5), 5);
    EXPECT_EQ(a.rangeExclusive(5, 5), 5);
    // The widest range must not overflow: both halves come up.
    bool negative = false, positive = false;
    for (int i = 0; i < 64; i++) (a.rangeInclusive(INT32_MIN, INT32_MAX) < 0 ? negative : positive) = true;
    EXPECT_TRUE(negative && positive);
}

}  // namespace
}  // namespace eng
