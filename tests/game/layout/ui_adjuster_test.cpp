/*
 * Checks that interface elements and cameras authored for a base phone shape are corrected for the
 * real screen. Most of it rests on one number, the width stretch: how much wider than the base the
 * screen's aspect ratio is, or 0 when it is not wider. Position and scale follow that number, a
 * tablet model swaps in fixed values instead, and the camera changes its size to keep its visible
 * width. The cases set screen and model first, fill in the components while their object is off,
 * then switch it on and read the result. Later ones resize a live scene or turn on authoring.
 */
#include "game/layout/ui_adjuster.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/core/scene_object.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/ui/layout_rect.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"
#include "game/layout/ad_region_viewer.h"
#include "game/layout/camera_size_adjuster.h"
#include "game/layout/ui_position_adjuster.h"
#include "game/layout/ui_scale_adjuster.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using Aspect = UIAdjuster::AspectRateType;

// The stretch is the screen's width over height divided by the base's, less 1, and never below 0.
// For 1536x2048 on the iPhone5 base, 0.75 / (640 / 1136) is 1.33125, so 0.33125 is expected; on
// the iPhone4 base, 0.75 / (640 / 960) leaves 0.125. Extra height adds nothing: the long 1080x2340
// stays at 0.
TEST(UIAdjuster, WidthStretchGrowsOnlyWithTheWidth) {
    struct Case {
        eng::Screen screen;
        Aspect base;
        float t;
    };
    const Case cases[] = {
        {{640, 1136}, Aspect::iPhone5, 0},
        {{1080, 1920}, Aspect::iPhone5, 0},  // a little narrower than the base: never negative
        {{1080, 2340}, Aspect::iPhone5, 0},
        {{1536, 2048}, Aspect::iPhone5, 0.33125f},
        {{640, 960}, Aspect::iPhone5, 0.18333f},
        {{640, 960}, Aspect::iPhone4, 0},
        {{1536, 2048}, Aspect::iPhone4, 0.125f},
        {{1920, 1080}, Aspect::iPhone5, 2.15556f},  // a landscape window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        EXPECT_NEAR(UIAdjuster::widthStretch(c.screen, c.base), c.t, 1e-4f);

        // The same stretch through the ratio the adjusters expose; its two forms are reciprocals.
        eng::test::TestEngine engine;
        eng::setScreenSize(engine, c.screen);
        auto* adjuster = engine.createObject("A")->addComponent<UIScaleAdjuster>();
        eng::Vec2 size = UIAdjuster::baseSizeOf(c.base);
        // With false the rate is base over screen, with true it is screen over base: 1536x2048
        // gives about 0.7512 and 1.33125. The max keeps a screen narrower than the base at 0, as
        // widthStretch does.
        EXPECT_NEAR(std::max(1 / adjuster->GetScreenSizeRate(size, false) - 1, 0.0f), c.t, 1e-4f);
        EXPECT_NEAR(std::max(adjuster->GetScreenSizeRate(size, true) - 1, 0.0f), c.t, 1e-4f);
        EXPECT_NEAR(adjuster->CurrentAspectRate(), float(c.screen.width) / float(c.screen.height), 1e-6f);
    }
}

// The visible width is 2 * size * aspect, so keeping it means size = basis * base aspect / screen
// aspect. On 1080x1920 that is 6 * 0.56338 / 0.5625 = 6.009, a little more for a narrower screen,
// and on 640x960 it drops to 5.070.
TEST(CameraSizeAdjuster, KeepsTheAuthoredVisibleWidth) {
    struct Case {
        eng::Screen screen;
        float basis;
        Aspect type;
        float size;
    };
    const Case cases[] = {
        {{1080, 1920}, 6, Aspect::iPhone5, 6.009f}, {{640, 960}, 6, Aspect::iPhone5, 5.070f},
        {{640, 1136}, 6, Aspect::iPhone5, 6},       {{640, 960}, 6, Aspect::iPhone4, 6},
        {{640, 1136}, 568, Aspect::iPhone5, 568},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        eng::test::TestEngine engine;
        eng::setScreenSize(engine, c.screen);
        eng::SceneObject* o = engine.createObject("Camera");
        // The object stays off until both fields are set, because the size is expected to be
        // worked out from them when it is switched on.
        o->setActive(false);
        auto* camera = o->addComponent<eng::Camera>();
        auto* adjuster = o->addComponent<CameraSizeAdjuster>();
        adjuster->_basisCameraSize = c.basis;
        adjuster->_basisAspectRateType = c.type;
        o->setActive(true);
        // The tolerance grows with the basis: 0.012 at a basis of 6, 1.136 at 568.
        EXPECT_NEAR(camera->size, c.size, 2e-3f * c.basis);
        float visibleWidth = 2 * camera->size * float(c.screen.width) / float(c.screen.height);
        // The table is indexed by the enum's value, so its order has to follow AspectRateType.
        EXPECT_NEAR(visibleWidth, 2 * CameraSizeAdjuster::ASPECT_RATE_DICT[int(c.type)] * c.basis,
                    1e-3f * c.basis);
    }
}

// An anchored element under an interface root, with a position and a scale adjuster.
struct Adjusted {
    eng::test::TestEngine engine;
    eng::SceneObject* element = nullptr;

    // Screen and model are in place before any object exists, and the element is off while its
    // components get their values, so activation finds all of them. With a stretch t these values
    // should give the position _baisisPos + t * _moveDistance and the scale 1 + t; on a tablet the
    // two _iPad values replace both.
    Adjusted(eng::Screen screen, const std::string& model) {
        eng::setScreenSize(engine, screen);
        engine.platform().deviceModel = model;
        eng::SceneObject* root = engine.createObject("Canvas");
        root->addComponent<eng::Camera>();
        root->addComponent<eng::UiRoot>();
        element = engine.createObject("Element", root);
        element->setActive(false);
        // This anchor is the middle of the top edge, so a negative y hangs the element below that
        // edge.
        element->addComponent<eng::LayoutRect>()->anchor = {0.5f, 1};
        auto* position = element->addComponent<UIPositionAdjuster>();
        position->_baisisPos = {0, -60};
        position->_moveDistance = {0, 100};
        position->_iPadBaisisPos = {40, -90};
        auto* scale = element->addComponent<UIScaleAdjuster>();
        scale->_scalingValue = 1;
        scale->_iPadScale = 0.8f;
        element->setActive(true);
    }
    eng::Vec2 anchored() { return element->getComponent<eng::LayoutRect>()->anchoredPosition(); }
};

// On 1536x2048 the stretch 0.33125 times the move distance 100 lifts y from -60 to -26.875. The
// model name alone picks the tablet values: an iPad on a phone-shaped 640x1136 screen gets them,
// while the 1536x2048 shape under Desktop does not.
TEST(UIPositionAndScaleAdjuster, StretchOnWideScreensAndTheTabletRule) {
    struct Case {
        eng::Screen screen;
        const char* model;
        eng::Vec2 position;
        float scale;
    };
    const Case cases[] = {
        {{640, 1136}, "Desktop", {0, -60}, 1},
        {{1080, 1920}, "Desktop", {0, -60}, 1},
        {{1080, 2340}, "Linux x86_64", {0, -60}, 1},
        {{1536, 2048}, "Desktop", {0, -60 + 33.125f}, 1.33125f},  // moved up by about 33 units
        {{1536, 2048}, "iPad13,8", {40, -90}, 0.8f},              // the tablet's own values, no stretch
        {{640, 1136}, "iPad mini", {40, -90}, 0.8f},
        {{1536, 2048}, "ipad", {0, -60 + 33.125f}, 1.33125f},  // the model name is matched as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.screen.width) + "x" +
                     std::to_string(c.screen.height));
        Adjusted a(c.screen, c.model);
        EXPECT_NEAR(a.anchored().x, c.position.x, 1e-3f);
        EXPECT_NEAR(a.anchored().y, c.position.y, 1e-3f);
        eng::Vec3 s = a.element->localScale();
        EXPECT_NEAR(s.x, c.scale, 1e-4f);
        EXPECT_NEAR(s.y, c.scale, 1e-4f);
        EXPECT_NEAR(s.z, c.scale, 1e-4f);
        // The anchored position is measured from the top edge of the visible area.
        float top = eng::LayoutRect::visibleSize(c.screen).y / 2;
        // The local position counts from the centre of the canvas, hence the half height added to
        // the anchored y.
        EXPECT_NEAR(a.element->localPosition().y, top + c.position.y, 1e-3f);
    }
}

TEST(UIAdjuster, AdjustsOnceAndAgainOnlyWhenAuthoring) {
    Adjusted a({1536, 2048}, "Desktop");
    // The adjuster would not arrive at 2 here, so a recalculation cannot go unnoticed.
    a.element->setLocalScale({2, 2, 2});
    auto* scale = a.element->getComponent<UIScaleAdjuster>();
    scale->OnValidate();  // the game is running: an edit hook does nothing
    EXPECT_EQ(a.element->localScale().x, 2);
    // The same hook now recalculates from the authored fields and not from the current scale,
    // which would have given 2 * 1.33125 = 2.6625.
    a.engine.platform().authoring = true;
    scale->OnValidate();
    EXPECT_NEAR(a.element->localScale().x, 1.33125f, 1e-4f);
}

// A turned phone or a resized window: each adjuster corrects again for the new shape, as if the
// element had been made on it.
TEST(UIAdjuster, AdjustsAgainWhenTheScreenChangesSize) {
    const eng::Screen landscape{1688, 780}, portrait{780, 1688}, tablet{1536, 2048};
    // The first turn has to take a stretch off and the second has to put one on: 1688x780
    // stretches by about 2.841, 780x1688 by 0 and the tablet shape by 0.33125. An adjuster that
    // built on its last result instead of its base values would fail the comparison.
    const std::pair<eng::Screen, eng::Screen> turns[] = {{landscape, portrait}, {portrait, tablet}};
    for (const auto& [from, to] : turns) {
        SCOPED_TRACE(std::to_string(from.width) + "x" + std::to_string(from.height) + " to " +
                     std::to_string(to.width) + "x" + std::to_string(to.height));
        Adjusted turned(from, "Desktop");
        eng::setScreenSize(turned.engine, to);
        // The element's adjusters get one frame to respond to the new size before they are
        // compared with an element made on it.
        turned.engine.frame(1 / 60.0f);
        Adjusted fresh(to, "Desktop");
        EXPECT_NEAR(turned.anchored().x, fresh.anchored().x, 1e-3f);
        EXPECT_NEAR(turned.anchored().y, fresh.anchored().y, 1e-3f);
        EXPECT_NEAR(turned.element->localScale().x, fresh.element->localScale().x, 1e-4f);
        EXPECT_NEAR(turned.element->localPosition().y, fresh.element->localPosition().y, 1e-3f);

        eng::test::TestEngine engine;
        eng::setScreenSize(engine, from);
        auto* camera = engine.createObject("Camera")->addComponent<eng::Camera>();
        camera->object().addComponent<CameraSizeAdjuster>()->_basisCameraSize = 6;
        // No frame is run before the camera is read, so its size has to be corrected by the time
        // this call returns.
        eng::setScreenSize(engine, to);
        float visibleWidth = 2 * camera->size * float(to.width) / float(to.height);
        EXPECT_NEAR(visibleWidth, 2 * CameraSizeAdjuster::ASPECT_RATE_DICT[1] * 6, 1e-3f);
    }
}

// The viewer with two samples: the top banner flagged, the help icon not.
struct Viewer {
    eng::test::TestEngine engine;
    eng::SceneObject* viewer = nullptr;
    eng::SceneObject* banner = nullptr;
    eng::SceneObject* icon = nullptr;

    // The viewer is off until its samples, types and colour are filled in, and the authoring flag
    // is set even earlier, since it decides whether the viewer stays at all.
    explicit Viewer(bool authoring, const std::string& model = "Desktop") {
        engine.platform().authoring = authoring;
        engine.platform().deviceModel = model;
        viewer = engine.createObject("AdRegions");
        viewer->setActive(false);
        banner = engine.createObject("TopBanner", viewer);
        banner->addComponent<eng::Panel>();
        icon = engine.createObject("HelpIcon", viewer);
        icon->addComponent<eng::Panel>();
        auto* v = viewer->addComponent<AdRegionViewer>();
        v->bannerType = AdRegionViewer::Top;
        v->iconType = AdRegionViewer::Title;
        v->topBanner = banner;
        v->helpIcon = icon;
        v->color = {1, 0, 0, 0.5f};
        viewer->setActive(true);
    }
};

TEST(AdRegionViewer, RemovesItselfInTheGame) {
    Viewer v(false);
    // A Ref reads as false once its object is destroyed, which the raw pointers in Viewer cannot
    // tell. The banner is a child of the viewer and has to go with it.
    eng::Ref<eng::SceneObject> viewer = v.viewer, banner = v.banner;
    v.engine.frame(1 / 60.0f);
    EXPECT_FALSE(viewer);
    EXPECT_FALSE(banner);
}

TEST(AdRegionViewer, ShowsTheFlaggedRegionsWhenAuthoring) {
    for (const char* model : {"Desktop", "iPad8,1"}) {
        SCOPED_TRACE(model);
        Viewer v(true, model);
        v.engine.frame(1 / 60.0f);
        EXPECT_TRUE(v.banner->activeInHierarchy());
        EXPECT_FALSE(v.icon->activeSelf());  // its flag is not set
        // The viewer's colour is red at half opacity, so a green of 0 and an alpha of 0.5 show
        // that it reached the sample's panel.
        eng::Color tint = v.banner->getComponent<eng::Panel>()->tint();
        EXPECT_EQ(tint.g, 0);
        EXPECT_EQ(tint.a, 0.5f);
        // A sample is drawn at half size on a tablet model: iPad8,1 gives 0.5, Desktop gives 1.
        float expected = UIAdjuster::isTabletModel(model) ? 0.5f : 1.0f;
        EXPECT_EQ(v.banner->localScale().x, expected);
    }
}

}  // namespace
}  // namespace st
