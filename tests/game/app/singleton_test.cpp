/*
 * Checks how a component type finds its one instance and when it initialises it. Probe counts its
 * Init() calls, and the tests read Probe::Instance() around creating, destroying, duplicating and
 * deactivating its objects. The errors logged for a missing or second instance are counted as
 * well, so each test captures the log before it makes a Probe.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/frame/singleton_component.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

class Probe : public SingletonComponent<Probe> {
public:
    // The name that the expected log messages begin with, as in "Probe is nothing".
    static constexpr const char* kClassName = "Probe";
    int inits = 0;
    void Init() override { inits++; }
};

TEST(SingletonTest, InitRunsOncePerObjectAndAGoneInstanceIsSearchedAgain) {
    eng::test::TestEngine engine;
    eng::LogCapture log;
    Probe* first = engine.createObject("First")->addComponent<Probe>();
    EXPECT_EQ(first->inits, 1);  // its creation hook found it
    for (int i = 0; i < 5; i++) EXPECT_EQ(Probe::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(first->IsInitialized());

    first->object().destroy();
    // The destroyed object gets a frame to go before the reads that must find nothing.
    engine.frame(1.0f / 60);
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(Probe::Instance(), nullptr);  // absence is not remembered: each read searches and logs
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Probe is nothing"), 2);

    Probe* second = engine.createObject("Second")->addComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), second);
    EXPECT_EQ(Probe::Instance(), second);
    EXPECT_EQ(second->inits, 1);
    EXPECT_FALSE(log.contains(eng::LogLevel::Error, "Probe is duplicated"));
}

TEST(SingletonTest, ASecondInstanceIsReportedAndLeftAlive) {
    eng::test::TestEngine engine;
    eng::LogCapture log;
    Probe* first = engine.createObject("First")->addComponent<Probe>();
    Probe* second = engine.createObject("Second")->addComponent<Probe>();
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Probe is duplicated"), 1);
    EXPECT_EQ(Probe::Instance(), first);
    // Init() is for the instance in use; the second object still starts as a normal component in
    // the frame below.
    EXPECT_EQ(second->inits, 0);
    engine.frame(1.0f / 60);
    EXPECT_TRUE(second->isStarted());
    EXPECT_FALSE(second->isDestroyPending());
}

TEST(SingletonTest, InstanceFoundByAReadBeforeItsCreationHookInitialisesOnce) {
    eng::test::TestEngine engine;
    eng::LogCapture log;
    eng::SceneObject* holder = engine.createObject("Holder");
    holder->setActive(false);
    Probe* probe = holder->addComponent<Probe>();  // inactive: no hook yet, and not found
    EXPECT_EQ(Probe::Instance(), nullptr);
    holder->setActive(true);
    EXPECT_EQ(probe->inits, 1);
    EXPECT_EQ(Probe::Instance(), probe);
    EXPECT_EQ(probe->inits, 1);
    // The one error comes from the read made while the holder was inactive; the read after
    // activation finds the probe.
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Probe is nothing"), 1);
}

}  // namespace
}  // namespace st
