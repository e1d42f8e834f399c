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
    registry.addSettings<ImpostorSettings>("Recorder");
    EXPECT_EQ(log.count(LogLevel::Error,
                        "Content type 'Recorder' is already registered to another class; the second "
                        "registration is ignored"),
              2);
    test::registerTestTypes(registry);
    EXPECT_EQ(log.records().size(), 2u) << "the same class again is no fault";

    const TypeInfo* byName = registry.find("Recorder");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->type, std::type_index(typeid(Recorder)));
    EXPECT_EQ(byName->fields.size(), fields) << "no field bound twice";
    EXPECT_EQ(registry.find(typeid(Recorder)), byName);
    EXPECT_EQ(registry.find(typeid(Impostor)), nullptr);
    EXPECT_EQ(registry.find(typeid(ImpostorSettings)), nullptr);
    EXPECT_NE(dynamic_cast<Recorder*>(byName->createComponent().get()), nullptr);
}

}  // namespace
}  // namespace eng
