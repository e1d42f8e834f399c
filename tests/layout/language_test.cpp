#include "layout/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace st::test {
namespace {

/// A bare engine with the localised components, reading pictures from `roots` (the real baked
/// content unless a test gives its own folder).
class LocalizedPicture : public ::testing::Test {
protected:
    // The layout types must be registered before the first add, because the JSON names its
    // components by type.
    void SetUp() override {
        eng::Resources::of(engine_).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        registerLayoutTypes(eng::ComponentRegistry::of(engine_));
    }
    /// An object built from content `node` on a device set to `language`, its start hooks run.
    eng::SceneObject* add(const std::string& language, const std::string& node) {
        // Comes before building and the first frame, as the components read the language when they
        // start.
        engine_.platform().systemLanguage = language;
        std::unique_ptr<eng::SceneObject> tree;
        EXPECT_EQ(eng::buildObjectTree(engine_, nlohmann::json::parse(node), {"test"}, tree), "");
        // The engine takes over the tree, so callers hold a plain pointer and remove the object
        // through destroy. A failed build gives null, which the tests assert against.
        eng::SceneObject* o = tree ? engine_.adopt(std::move(tree), nullptr) : nullptr;
        frames(1);
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) engine_.frame(1.0f / 60.0f);
    }
    eng::Engine& engine() { return engine_; }

private:
    eng::test::TestEngine engine_;
};

// A missing standalone picture must not leave another language's picture showing, must not be
// reported every frame, and must show once it is there.
TEST_F(LocalizedPicture, AMissingStandalonePictureShowsNothingUntilItArrives) {
    eng::test::TempDir content;
    eng::Resources::of(engine()).setRoots({content.path()});
    auto solid = [](int, int) { return eng::test::Rgba{200, 80, 40, 255}; };
    // Only the bare Japanese picture exists at first. Its 20 by 10 differs from the 12 by 6 of the
    // English one written later, so the size tells which is shown.
    ASSERT_TRUE(eng::test::writePng(content / "Select/select_normal.png", 20, 10, solid));

    // Capturing starts before the object is added, since the missing picture is already reported
    // in its first frame.
    eng::LogCapture log;
    eng::SceneObject* o = add("en", R"({"name": "Card", "components": [
        {"type": "Image", "texture": "Select/select_normal"},
        {"type": "MultiLanguages", "baseName": "select_normal"}]})");
    ASSERT_TRUE(o);
    auto* image = o->getComponent<eng::Image>();
    auto* multi = o->getComponent<MultiLanguages>();
    // With the frame inside add the component has run six times by now, and a single error must
    // have been logged.
    frames(5);
    EXPECT_FALSE(image->texture) << "the Japanese picture is still shown";
    EXPECT_FALSE(multi->anotherSprite);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Select/select_normal_en"), 1);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "'Card'"));

    ASSERT_TRUE(eng::test::writePng(content / "Select/select_normal_en.png", 12, 6, solid));
    // The picture appears one frame after its file, so an earlier miss must not be remembered as
    // final.
    frames(1);
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->path(), "Select/select_normal_en");
    EXPECT_EQ(image->nativeSize().x, 12);
    EXPECT_EQ(multi->anotherSprite, image->texture);

    // Another missing name is its own fault, reported once too.
    multi->ReUpdateWithBaseName("select_mission");
    frames(3);
    EXPECT_FALSE(image->texture);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Select/select_mission_en"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Select/select_normal_en"), 1);
}

}  // namespace
}  // namespace st::test
