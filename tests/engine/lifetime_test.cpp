/*
 * Checks two rules about which registration or instance counts. A content type name belongs to the
 * first class registered under it, and later claims by other classes are logged and ignored. The
 * current engine is the newest one still alive, in whatever order engines are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/test_components.h"

namespace eng {
namespace {

using test::Recorder;

TEST(ComponentRegistryTest, ASecondClassUnderATakenNameIsRefused) {
    // Has a reflected field of its own, so a registration that was refused too late would show up
    // as a changed field count.
    struct Impostor : Component {
        int extra = 0;
        static void reflect(FieldBinder<Impostor>& f) { f.field("extra", &Impostor::extra); }
    };
    struct ImpostorSettings : SettingsAsset {};
    Engine engine;
    ComponentRegistry& registry = ComponentRegistry::of(engine);
    test::registerTestTypes(registry);
    const std::size_t fields = registry.find("Recorder")->fields.size();

    LogCapture log;
    registry.add<Impostor>("Recorder");
    // Components and settings share one set of names, so this is refused just like the component
    // above.
    registry.addSettings<ImpostorSettings>("Recorder");
    EXPECT_EQ(log.count(LogLevel::Error,
                        "Content type 'Recorder' is already registered to another class; the second "
                        "registration is ignored"),
              2);
    // Repeating a registration with the same class is allowed and must add neither a log record
    // nor a second set of fields.
    test::registerTestTypes(registry);
    EXPECT_EQ(log.records().size(), 2u) << "the same class again is no fault";

    const TypeInfo* byName = registry.find("Recorder");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->type, std::type_index(typeid(Recorder)));
    EXPECT_EQ(byName->fields.size(), fields) << "no field bound twice";
    EXPECT_EQ(registry.find(typeid(Recorder)), byName);
    // A refused class must not be reachable by its C++ type either.
    EXPECT_EQ(registry.find(typeid(Impostor)), nullptr);
    EXPECT_EQ(registry.find(typeid(ImpostorSettings)), nullptr);
    EXPECT_NE(dynamic_cast<Recorder*>(byName->createComponent().get()), nullptr);
}

TEST(EngineCurrentTest, IsTheNewestLiveEngineWhateverOrderEnginesEnd) {
    struct Case {
        const char* name;
        std::vector<int> endOrder;
    };
    const Case cases[] = {
        {"creation order", {0, 1, 2}},
        {"reverse order", {2, 1, 0}},
        {"middle first", {1, 2, 0}},
    };
    // Whatever was current before the test, possibly null, must be current again once the test's
    // engines are gone.
    Engine* const outside = Engine::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Engine>> engines;
        for (int i = 0; i < 3; i++) engines.push_back(std::make_unique<Engine>());
        EXPECT_EQ(Engine::current(), engines[2].get());
        for (int i : c.endOrder) {
            engines[i].reset();
            Engine* newest = outside;
            // The vector is in creation order, so the last live entry is the newest. With the end
            // order 1, 2, 0 the expected engine goes from 2 to 0 and then to the outside one.
            for (const auto& e : engines)
                if (e) newest = e.get();
            EXPECT_EQ(Engine::current(), newest) << "after engine " << i << " ended";
        }
    }
    EXPECT_EQ(Engine::current(), outside);
}

}  // namespace
}  // namespace eng
