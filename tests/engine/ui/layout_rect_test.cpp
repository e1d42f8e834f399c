#include "engine/ui/layout_rect.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_root.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

struct AnchorCase {
    const char* what;
    Screen screen;
    Vec2 anchor;
    Vec3 authored;
    Vec2 expected;  // in the root's units
};

// The visible area of the 640 x 1136 reference fitted into the screen: 640 x 1387 on a tall phone,
// 852 x 1136 on a 3:4 tablet.
TEST(LayoutRect, KeepsTheDistanceToItsAnchorOnEveryScreen) {
    const AnchorCase cases[] = {
        {"reference screen: authored place", {640, 1136}, {0.5f, 1}, {-200, 518, 0}, {-200, 518}},
        {"tall phone: top plate follows the top edge",
         {1080, 2340},
         {0.5f, 1},
         {-200, 518, 0},
         {-200, 643.33f}},
        {"tall phone: bottom row follows the bottom edge",
         {1080, 2340},
         {0.5f, 0},
         {0, -480, 0},
         {0, -605.33f}},
        {"tall phone: centred element stays", {1080, 2340}, {0.5f, 0.5f}, {30, 40, 0}, {30, 40}},
        {"tablet: top-right corner moves out and stays at the top",
         {1536, 2048},
         {1, 1},
         {250, 518, 0},
         {356, 518}},
        {"tablet: left edge", {1536, 2048}, {0, 0.5f}, {-250, 0, 0}, {-356, 0}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestEngine engine;
        setScreenSize(engine, c.screen);
        SceneObject* root = engine.createObject("Canvas");
        root->addComponent<Camera>();
        root->addComponent<UiRoot>();
        // Created inactive, so the fields are set before it is placed, as content loading does.
        SceneObject* element = engine.createObject("Element", root);
        element->setActive(false);
        element->setLocalPosition(c.authored);
        element->addComponent<LayoutRect>()->anchor = c.anchor;
        element->setActive(true);
        EXPECT_NEAR(element->localPosition().x, c.expected.x, 0.05f);
        EXPECT_NEAR(element->localPosition().y, c.expected.y, 0.05f);
    }
}

TEST(LayoutRect, AnAnchoredPositionSetLaterPlacesFromTheAnchor) {
    test::TestEngine engine;
    setScreenSize(engine, {1080, 2340});
    SceneObject* root = engine.createObject("Canvas");
    root->addComponent<Camera>();
    root->addComponent<UiRoot>();
    root->setPosition({10, 20, 0});  // world offsets of the root do not leak into the layout
    SceneObject* element = engine.createObject("Element", root);
    auto* rect = element->addComponent<LayoutRect>();
    rect->anchor = {0.5f, 1};
    rect->setAnchoredPosition({5, -50});
    EXPECT_NEAR(element->localPosition().x, 5, 1e-3f);
    EXPECT_NEAR(element->localPosition().y, 693.33f - 50, 0.05f);
    EXPECT_NEAR(rect->anchoredPosition().y, -50, 1e-4f);
}

// A window resized by the player: the plate keeps to the top edge, without a new scene.
TEST(LayoutRect, FollowsAResizedWindow) {
    test::TestEngine engine;
    engine.addModule(std::make_shared<UiModule>());
    setScreenSize(engine, {640, 1136});
    SceneObject* root = engine.createObject("Canvas");
    root->addComponent<Camera>();
    root->addComponent<UiRoot>();
    SceneObject* plate = engine.createObject("Plate", root);
    plate->setActive(false);
    plate->setLocalPosition({0, 518, 0});
    plate->addComponent<LayoutRect>()->anchor = {0.5f, 1};
    plate->setActive(true);
    engine.frame(1 / 60.0f);
    EXPECT_NEAR(plate->localPosition().y, 518, 1e-3f);
    setScreenSize(engine, {1080, 2340});
    engine.frame(1 / 60.0f);
    EXPECT_NEAR(plate->localPosition().y, 643.33f, 0.05f);
    setScreenSize(engine, {640, 1136});
    engine.frame(1 / 60.0f);
    EXPECT_NEAR(plate->localPosition().y, 518, 1e-3f);
}

}  // namespace
}  // namespace eng
