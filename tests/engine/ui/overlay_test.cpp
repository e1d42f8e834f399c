/*
 * Checks the debug overlay through rendered pixels and the frame timings it is fed from.
 * OverlayScene joins an engine, a headless renderer and the overlay, and the tests step it frame
 * by frame, take a picture with the overlay hidden and one with it shown, and let compare() count
 * the differing pixels inside and outside the overlay's rectangle. The timing test instead spins
 * for known times in the fixed step, the update and the render, and checks where the engine books
 * them. The last test runs the whole engine from a script and compares the PNG files of three
 * runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/font_library.h"
#include "tests/support/engine_runner.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

// Serves both as the camera's background and as the expected pixel, so the alpha of 255 has to
// match what the renderer writes.
constexpr test::Rgba kCameraFill{40, 90, 160, 255};

// Pixels of two pictures of one size that differ, inside and outside `rect`.
struct Difference {
    // insideTotal counts the rectangle's pixels whether they differ or not, so a test can ask for
    // a share of them.
    long inside = 0, outside = 0, insideTotal = 0;
};

// A template because it takes both frames read from the renderer and pictures loaded from PNG.
// Only the size of `a` is walked, so `b` must be at least as large.
template <class PictureA, class PictureB>
Difference compare(const PictureA& a, const PictureB& b, const ScreenRect& rect) {
    Difference d;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            // Tests the pixel's centre: with a rectangle from x = 8 and 256 wide, pixels 8 (8.5)
            // to 263 (263.5) are inside and 264 is not.
            const bool in = rect.contains(x + 0.5f, y + 0.5f);
            d.insideTotal += in;
            if (a.at(x, y) != b.at(x, y)) (in ? d.inside : d.outside)++;
        }
    return d;
}

// Spins until `seconds` of the steady clock have passed: a step that costs at least that much.
void spin(double seconds) {
    // The steady clock never runs backwards, so a change of the system time cannot cut the spin
    // short.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// With CostlyHook, the fixed step costs 1 ms, the render 2 ms and the update 3 ms, so a render
// time that took in only the fixed step would miss its bound.
class CostlyModule : public EngineModule {
public:
    void onFixedUpdate(Engine&) override { spin(0.001); }
    void onRender(Engine&) override { spin(0.002); }
};

class CostlyHook : public Component {
public:
    void onUpdate() override { spin(0.003); }
};

// A camera that fills the screen with kCameraFill, the headless renderer and the overlay.
struct OverlayScene {
    explicit OverlayScene(Screen screen) {
        setScreenSize(engine, screen);
        Camera* camera = engine.createObject("Camera")->addComponent<Camera>();
        camera->background = Color::fromBytes(kCameraFill[0], kCameraFill[1], kCameraFill[2]);
        std::string error;
        renderer = RenderModule::headless(engine, error);
        EXPECT_TRUE(renderer) << error;
        engine.addModule(renderer);
        overlay = DebugOverlay::addTo(engine, *renderer);
    }
    // Reads back the last rendered frame, so a change to the scene shows only after another
    // engine.frame(). EXPECT is used because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    FramePixels picture() {
        FramePixels frame;
        std::string error;
        EXPECT_TRUE(renderer->readFrame(frame, error)) << error;
        return frame;
    }
    // Members are destroyed in reverse order, so the overlay and renderer handles are let go
    // before the engine is destroyed.
    test::TestEngine engine;
    std::shared_ptr<RenderModule> renderer;
    std::shared_ptr<DebugOverlay> overlay;
};

TEST(DebugOverlayTest, HiddenUntilShownThenDrawsOnlyInItsCornerScaledAsTheInterface) {
    struct Case {
        Screen screen;
        ScreenRect rect;  // where it lies: reference units scaled, kept to the top left corner
    };
    // The scale is the smaller of width / 640 and height / 1136. For 200 x 300 it is 0.264: the
    // left edge 8 becomes 2.1 and goes down to 2, the right edge 264 becomes 69.7 and goes up to
    // 70, hence a width of 68.
    const Case cases[] = {
        {{640, 1136}, {8, 8, 256, 178}}, {{320, 568}, {4, 4, 128, 89}}, {{1280, 2272}, {16, 16, 512, 356}},
        {{900, 1136}, {8, 8, 256, 178}},  // wide: not moved in with the centred reference
        {{640, 1600}, {8, 8, 256, 178}},  // tall: not moved down
        {{200, 300}, {2, 2, 68, 48}},     // scale 0.264: rounded out to whole pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        const ScreenRect rect = DebugOverlay::screenRect(c.screen);
        EXPECT_FLOAT_EQ(rect.x, c.rect.x);
        EXPECT_FLOAT_EQ(rect.y, c.rect.y);
        EXPECT_FLOAT_EQ(rect.w, c.rect.w);
        EXPECT_FLOAT_EQ(rect.h, c.rect.h);

        OverlayScene scene(c.screen);
        for (int i = 0; i < 30; i++) scene.engine.frame(1.0f / 60);
        EXPECT_FALSE(scene.overlay->shown());
        const FramePixels hidden = scene.picture();
        // A grid of every seventh pixel stands for the whole picture; ASSERT stops at the first
        // mismatch instead of reporting thousands.
        for (int y = 0; y < hidden.height; y += 7)
            for (int x = 0; x < hidden.width; x += 7)
                ASSERT_EQ(hidden.at(x, y), kCameraFill) << x << "," << y;

        scene.overlay->setShown(true);
        scene.engine.frame(1.0f / 60);
        const FramePixels shown = scene.picture();
        // Nothing else in the scene changes between the two pictures, so each difference comes
        // from the overlay.
        Difference d = compare(hidden, shown, rect);
        EXPECT_EQ(d.outside, 0);
        EXPECT_GT(d.inside, d.insideTotal * 9 / 10) << "the panel darkens its whole corner";

        // The pixel positions below hold only at scale 1, and without a font there is no text to
        // find.
        if (test::fontAvailable() && c.screen.width == 640 && c.screen.height == 1136) {
            // The readout's first line is white text on the dark panel.
            bool text = false;
            for (int y = 13; y < 37 && !text; y++)
                for (int x = 16; x < 200 && !text; x++) {
                    test::Rgba p = shown.at(x, y);
                    // The camera fill cannot pass for text, as its brightest channel is 160.
                    text = p[0] > 200 && p[1] > 200 && p[2] > 200;
                }
            EXPECT_TRUE(text);
        }
    }
}

TEST(DebugOverlayTest, TheF3KeyShowsAndHidesIt) {
    OverlayScene scene({640, 1136});
    for (bool expected : {true, false, true}) {
        scene.engine.input().pressKey(DebugOverlay::kToggleKey);
        scene.engine.frame(1.0f / 60);
        EXPECT_EQ(scene.overlay->shown(), expected);
        scene.engine.frame(1.0f / 60);  // a frame without the key changes nothing
        EXPECT_EQ(scene.overlay->shown(), expected);
    }
}

TEST(DebugOverlayTest, TheGraphKeepsABoundedHistory) {
    OverlayScene scene({320, 568});
    scene.overlay->setShown(true);
    EXPECT_EQ(scene.overlay->sampleCount(), 0u);
    scene.engine.frame(1.0f / 60);
    scene.engine.frame(1.0f / 60);
    // The first frame is sampled in the second: a frame's costs are known only once it has ended.
    EXPECT_EQ(scene.overlay->sampleCount(), 1u);
    // Two frames have run already, so the loop brings the total to 10000, and the newest sample is
    // of frame 9999.
    for (int i = 2; i < 10000; i++) {
        scene.engine.frame(1.0f / 60);
        if (i % 1000 == 0) scene.renderer->requestPicture();
    }
    EXPECT_EQ(scene.overlay->sampleCount(), DebugOverlay::kHistoryFrames);
    EXPECT_EQ(scene.overlay->lastSampledFrame(), 9999);
    // Frame 1 has no frame before it and so an interval of 0; this loop also shows that its sample
    // has dropped out of the history.
    for (std::size_t i = 0; i < scene.overlay->sampleCount(); i++)
        ASSERT_GT(scene.overlay->sample(i).interval, 0);
}

TEST(FrameTimingsTest, PhysicsRenderAndTheRestAreMeasuredWhereTheyHappen) {
    test::TestEngine engine;
    engine.addModule(std::make_shared<PhysicsWorld>(engine));
    engine.addModule(std::make_shared<CostlyModule>());
    std::string error;
    auto renderer = RenderModule::headless(engine, error);
    ASSERT_TRUE(renderer) << error;
    engine.addModule(renderer);
    // The overlay is never shown in this test, yet samples are expected below: it records while
    // hidden too.
    auto overlay = DebugOverlay::addTo(engine, *renderer);
    SceneObject* box = engine.createObject("Box");
    box->addComponent<Rigidbody2D>();
    box->addComponent<BoxCollider2D>();
    engine.createObject("Busy")->addComponent<CostlyHook>();
    EXPECT_EQ(engine.lastFrameTimings().frame, 0);

    // Lower bounds only: each step costs at least what its spinner spends.
    double previousTotal = 0;
    for (int i = 1; i <= 3; i++) {
        engine.frame(1.0f / 60);
        const FrameTimings& t = engine.lastFrameTimings();
        EXPECT_EQ(t.frame, i);
        EXPECT_GE(t.physics, 0.001);
        EXPECT_GE(t.render, 0.002);
        // What is left after physics and render must hold the 3 ms that CostlyHook spends in its
        // update.
        EXPECT_GE(t.total - t.physics - t.render, 0.003);
        if (i == 1)
            EXPECT_EQ(t.interval, 0);
        else
            EXPECT_GE(t.interval, previousTotal);
        // The next frame's interval must span at least all the work of this one.
        previousTotal = t.total;
    }
    const DebugOverlay::Sample& newest = overlay->sample(overlay->sampleCount() - 1);
    // Three frames have run, and sampling lags by one.
    EXPECT_EQ(overlay->lastSampledFrame(), 2);
    EXPECT_GE(newest.physics, 0.001f);
    EXPECT_GE(newest.render, 0.002f);  // headless: no wait for the display to take out
    EXPECT_GE(newest.other, 0.003f);
}

// The runner: --overlay shows it in headless screenshots, and a script's `key f3` toggles it.
TEST(DebugOverlayTest, TheFlagAndTheScriptsKeyShowItInHeadlessScreenshots) {
    test::TempDir dir;
    auto shot = [&](const std::string& run, int n) { return dir / (run + std::to_string(n) + ".png"); };
    auto script = [&](const std::string& run, const char* between) {
        return dir.write(run + ".txt", "wait 20\nscreenshot " + shot(run, 1).string() + "\n" + between +
                                           "\nscreenshot " + shot(run, 2).string() + "\n" + between +
                                           "\nscreenshot " + shot(run, 3).string() + "\n");
    };
    // The seed is fixed and each run has its own data directory, so runs differ only by the key
    // and the flag. A failed ASSERT leaves only this lambda, not the test.
    auto play = [&](const std::string& run, const char* between, bool flag) {
        std::vector<std::string> args{"--headless",
                                      "--seed",
                                      "7",
                                      "--data-dir",
                                      (dir / (run + "-data")).string(),
                                      "--script",
                                      script(run, between).string()};
        if (flag) args.push_back("--overlay");
        auto r = test::runEngine(test::DemoContent(dir).args(args));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    };
    // The plain run waits where the others press the key, so shot n of each run can be compared
    // with shot n of this one.
    play("plain", "wait 1", false);
    play("keyed", "key f3", false);
    play("flagged", "key f3", true);

    const ScreenRect rect = DebugOverlay::screenRect({640, 1136});
    struct Case {
        const char* run;
        int shot;
        bool shown;
    };
    // Each key press flips the state, so the flagged run, which starts shown, is the reverse of
    // the keyed one at each shot.
    const Case cases[] = {
        {"keyed", 1, false},  {"keyed", 2, true},    {"keyed", 3, false},
        {"flagged", 1, true}, {"flagged", 2, false}, {"flagged", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.run) + " " + std::to_string(c.shot));
        test::Picture plain, other;
        ASSERT_TRUE(test::readPng(shot("plain", c.shot), plain));
        ASSERT_TRUE(test::readPng(shot(c.run, c.shot), other));
        ASSERT_EQ(plain.width, 640);
        // Equal sizes must be settled before compare(), which reads both pictures by the first
        // one's size.
        ASSERT_EQ(other.width, plain.width);
        ASSERT_EQ(other.height, plain.height);
        Difference d = compare(plain, other, rect);
        EXPECT_EQ(d.outside, 0);
        if (c.shown)
            EXPECT_GT(d.inside, d.insideTotal / 2);
        else
            EXPECT_EQ(d.inside, 0);
    }
}

}  // namespace
}  // namespace eng
