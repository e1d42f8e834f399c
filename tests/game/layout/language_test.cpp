/*
 * Checks how a localised component turns a base name and the device language into a picture name,
 * and where that name ends up. Objects are built from content text, so the registry and the
 * picture folders must be set before anything is built. One frame then runs the start hooks that
 * choose the picture. For atlas sprites the name goes to the sprite and the button alike, while an
 * image loads a standalone picture and keeps checking it from frame to frame.
 */
#include "game/layout/language.h"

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
    // Has to run before `add`: building from content looks up component types by name, and the
    // pictures are read from these roots.
    void SetUp() override {
        eng::Resources::of(engine_).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        registerLayoutTypes(eng::ComponentRegistry::of(engine_));
    }
    /// An object built from content `node` on a device set to `language`, its start hooks run.
    eng::SceneObject* add(const std::string& language, const std::string& node) {
        // Set before the object is built, because the component chooses its form when it starts,
        // inside the single frame run below.
        engine_.platform().systemLanguage = language;
        std::unique_ptr<eng::SceneObject> tree;
        // An empty string means the build succeeded; otherwise it is the error, which the failure
        // then prints. A missing tree gives a null result, which callers check before going on.
        EXPECT_EQ(eng::buildObjectTree(engine_, nlohmann::json::parse(node), {"test"}, tree), "");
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

/// An element that is both a sprite of the interface atlas and a button, authored at a size of
/// its own, carrying `component` with `base`.
std::string spriteButton(const std::string& component, const std::string& base) {
    // The 10 by 10 size differs from the picture's own 460 by 120, so a test can tell whether a
    // component kept the authored size or took the picture's.
    return R"({"name": "Heading", "components": [
        {"type": "Sprite", "atlas": "Atlas/Atlas_005", "spriteName": "btn_play", "width": 10, "height": 10},
        {"type": "Button", "normalSprite": "btn_play"},
        {"type": ")" +
           component + R"(", "baseName": ")" + base + R"("}]})";
}

TEST_F(LocalizedPicture, EachDeviceLanguageChoosesItsFormOnTheSpriteAndTheButton) {
    struct Case {
        const char* language;
        const char* component;
        const char* chosen;
    };
    // `Language` knows two forms: the bare name for Japanese and `_en` for the rest.
    // `MultiLanguages` adds `_cnt` for Traditional and `_cns` for Simplified Chinese, and accepts
    // a region in place of a script, so zh-HK gives `_cnt` and zh-CN gives `_cns`. Languages
    // without pictures, such as ko, fall back to `_en`.
    const Case cases[] = {
        {"en", "Language", "ending_text_60_en"},
        {"en", "MultiLanguages", "ending_text_60_en"},
        {"ja", "Language", "ending_text_60"},
        {"ja-JP", "MultiLanguages", "ending_text_60"},
        {"zh-Hant", "Language", "ending_text_60_en"},
        {"zh-Hant", "MultiLanguages", "ending_text_60_cnt"},
        {"zh-HK", "MultiLanguages", "ending_text_60_cnt"},
        {"zh-Hans", "Language", "ending_text_60_en"},
        {"zh-CN", "MultiLanguages", "ending_text_60_cns"},
        {"zh", "MultiLanguages", "ending_text_60_en"},  // Chinese without a script is not either form
        {"ko", "MultiLanguages", "ending_text_60_en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.component);
        eng::SceneObject* o = add(c.language, spriteButton(c.component, "ending_text_60"));
        ASSERT_TRUE(o);
        const auto* sprite = o->getComponent<eng::Sprite>();
        // Asking for `Language` also finds a `MultiLanguages` component, which lets both kinds be
        // checked by the same lines.
        EXPECT_EQ(o->getComponent<Language>()->fileName, c.chosen);
        EXPECT_EQ(sprite->spriteName, c.chosen);
        EXPECT_EQ(o->getComponent<eng::Button>()->normalSprite, c.chosen);
        // A correct name is not enough: the frame must exist in the real atlas, or the sprite
        // would have nothing to draw.
        EXPECT_TRUE(sprite->frame()) << "the atlas has no " << c.chosen;
        // Removed so that the objects of earlier rows do not stay in the engine while later rows
        // change the device language.
        engine().destroy(o);
    }
}

TEST_F(LocalizedPicture, SwitchingTwiceLeavesTheSecondPictureAtItsOwnSize) {
    for (const char* component : {"Language", "MultiLanguages"}) {
        SCOPED_TRACE(component);
        eng::SceneObject* o = add("zh-Hant", spriteButton(component, "ending_text_60"));
        ASSERT_TRUE(o);
        auto* sprite = o->getComponent<eng::Sprite>();
        // Language keeps the authored size when it starts; MultiLanguages takes the picture's.
        const bool multi = std::string(component) == "MultiLanguages";
        EXPECT_EQ(sprite->width, multi ? 460 : 10);

        // The first switch is there to leave its own name and size behind. The second must replace
        // both, which a size taken just once would not do.
        ASSERT_TRUE(switchLocalizedPicture(*o, "ending_text_missionclear"));
        ASSERT_TRUE(switchLocalizedPicture(*o, "ending_text_30"));
        // On a Traditional Chinese device `MultiLanguages` has a form of its own, while `Language`
        // falls back to the English one.
        const std::string second = std::string("ending_text_30") + (multi ? "_cnt" : "_en");
        EXPECT_EQ(o->getComponent<Language>()->baseName, "ending_text_30");
        EXPECT_EQ(sprite->spriteName, second);
        EXPECT_EQ(o->getComponent<eng::Button>()->normalSprite, second);
        // Both components take the picture's size on a switch, even `Language`, which kept the
        // authored width of 10 at its start.
        EXPECT_EQ(sprite->width, 460);
        EXPECT_EQ(sprite->height, 120);
        engine().destroy(o);
    }
    eng::SceneObject* plain = add("en", R"({"name": "Plain", "components": [{"type": "Sprite"}]})");
    // Without a localised component there is nothing to switch, and the function reports that by
    // returning false.
    EXPECT_FALSE(switchLocalizedPicture(*plain, "ending_text_30"));
}

TEST_F(LocalizedPicture, AnImageShowsTheStandalonePictureOfEachNameItIsGiven) {
    eng::SceneObject* o = add("zh-Hans", R"({"name": "Card", "components": [
        {"type": "Image"}, {"type": "Button"}, {"type": "MultiLanguages", "baseName": "select_normal"}]})");
    ASSERT_TRUE(o);
    auto* image = o->getComponent<eng::Image>();
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->path(), "Select/select_normal_cns");
    // Takes effect within the call: the new path is checked below without another frame being run.
    o->getComponent<MultiLanguages>()->ReUpdateWithBaseName("select_60");
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->path(), "Select/select_60_cns");
    // Nothing else may put another picture in its place.
    image->texture.reset();
    frames(1);
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->path(), "Select/select_60_cns");
}

// A missing standalone picture must not leave another language's picture showing, must not be
// reported every frame, and must show once it is there.
TEST_F(LocalizedPicture, AMissingStandalonePictureShowsNothingUntilItArrives) {
    eng::test::TempDir content;
    // Replaces the real content, where the English picture could be found, with a folder whose
    // contents the test controls file by file.
    eng::Resources::of(engine()).setRoots({content.path()});
    auto solid = [](int, int) { return eng::test::Rgba{200, 80, 40, 255}; };
    // The bare name is the Japanese form, so an English device must not settle for it.
    ASSERT_TRUE(eng::test::writePng(content / "Select/select_normal.png", 20, 10, solid));

    // Capturing starts before the object is added, because the first report can come in the frame
    // that `add` runs.
    eng::LogCapture log;
    eng::SceneObject* o = add("en", R"({"name": "Card", "components": [
        {"type": "Image", "texture": "Select/select_normal"},
        {"type": "MultiLanguages", "baseName": "select_normal"}]})");
    ASSERT_TRUE(o);
    auto* image = o->getComponent<eng::Image>();
    auto* multi = o->getComponent<MultiLanguages>();
    // With the frame inside `add`, this makes six frames that need the missing file, yet one error
    // is expected.
    frames(5);
    EXPECT_FALSE(image->texture) << "the Japanese picture is still shown";
    EXPECT_FALSE(multi->anotherSprite);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Select/select_normal_en"), 1);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "'Card'"));

    // 12 by 6 instead of 20 by 10, so the native size checked below tells which of the two files
    // was loaded.
    ASSERT_TRUE(eng::test::writePng(content / "Select/select_normal_en.png", 12, 6, solid));
    frames(1);
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->path(), "Select/select_normal_en");
    EXPECT_EQ(image->nativeSize().x, 12);
    // The component and the image have to refer to the same texture, not to two loads of one file.
    EXPECT_EQ(multi->anotherSprite, image->texture);

    // Another missing name is its own fault, reported once too.
    multi->ReUpdateWithBaseName("select_mission");
    frames(3);
    EXPECT_FALSE(image->texture);
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Select/select_mission_en"), 1);
    // Still one: neither the later success nor the change of name may cause the first missing
    // picture to be reported again.
    EXPECT_EQ(log.count(eng::LogLevel::Error, "Select/select_normal_en"), 1);
}

}  // namespace
}  // namespace st::test
