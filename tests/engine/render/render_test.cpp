#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/quad_clip.h"
#include "engine/render/render_module.h"
#include "engine/render/texture.h"
#include "engine/render/turn_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "tests/support/process.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

using test::Rgba;

constexpr Rgba kBackground{10, 20, 30, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// A 200 x 200 screen under a camera of size 100: one world unit is one pixel, and the world's
// origin is the screen's centre (100, 100).
class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        test::writeTestAtlas(dir);
        eng::Resources::of(engine).setRoots({dir.path()});
        setScreenSize(engine, {200, 200});
        std::string error;
        renderer = RenderModule::headless(engine, error);
        EXPECT_TRUE(renderer) << error;
        engine.addModule(renderer);
        atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Test");
    }

    Camera* camera(Color background, int depth = 0, std::uint32_t mask = 0xffffffffu, bool clear = true) {
        Camera* c = engine.createObject("Camera")->addComponent<Camera>();
        c->size = 100;
        c->background = background;
        c->depth = depth;
        c->cullingMask = mask;
        c->clear = clear;
        return c;
    }

    Sprite* sprite(const std::string& frame, Vec2 at, Vec2 size, Color color = {}, int depth = 0) {
        SceneObject* o = engine.createObject(frame);
        o->setLocalPosition({at.x, at.y, 0});
        Sprite* s = o->addComponent<Sprite>();
        s->atlas = atlas;
        s->spriteName = frame;
        s->width = size.x;
        s->height = size.y;
        s->color = color;
        s->depth = depth;
        return s;
    }

    FramePixels draw() {
        engine.frame(1.0f / 60);
        FramePixels frame;
        std::string error;
        EXPECT_TRUE(renderer->readFrame(frame, error)) << error;
        return frame;
    }

    test::TempDir dir;
    eng::test::TestEngine engine;
    std::shared_ptr<RenderModule> renderer;
    std::shared_ptr<Atlas> atlas;
};

Color colorOf(Rgba c) { return Color::fromBytes(c[0], c[1], c[2], c[3]); }

TEST_F(RenderTest, BackgroundAndSpriteLandOnTheirPixels) {
    camera(colorOf(kBackground));
    sprite("white", {20, 10}, {40, 40}, colorOf(kRed));
    FramePixels f = draw();
    ASSERT_EQ(f.width, 200);
    ASSERT_EQ(f.height, 200);
    // The sprite covers x 100..140 and y 70..110 (y grows down on screen).
    EXPECT_EQ(f.at(120, 90), kRed);
    EXPECT_EQ(f.at(102, 72), kRed);
    EXPECT_EQ(f.at(137, 107), kRed);
    EXPECT_EQ(f.at(97, 90), kBackground);
    EXPECT_EQ(f.at(143, 90), kBackground);
    EXPECT_EQ(f.at(120, 67), kBackground);
    EXPECT_EQ(f.at(120, 113), kBackground);
    EXPECT_EQ(f.at(5, 5), kBackground);
}

TEST_F(RenderTest, DepthThenTreeOrderDecidesWhatIsOnTop) {
    struct Case {
        int first, second;  // depths, in tree order
        Rgba expected;
    } cases[] = {
        {0, 0, kGreen},  // equal depth: drawn in tree order, the later on top
        {1, 0, kRed},    // a higher depth beats tree order
        {0, 1, kGreen},
        {-1, -2, kRed},
    };
    camera(colorOf(kBackground));
    Sprite* a = sprite("white", {0, 0}, {50, 50}, colorOf(kRed));
    Sprite* b = sprite("white", {0, 0}, {50, 50}, colorOf(kGreen));
    for (const Case& c : cases) {
        a->depth = c.first;
        b->depth = c.second;
        EXPECT_EQ(draw().at(100, 100), c.expected) << "depths " << c.first << ", " << c.second;
    }
}

TEST_F(RenderTest, CamerasDrawByDepthAndClearWhenAsked) {
    // A sprite on layer 1 seen by one camera, one on layer 2 seen by another, at one place.
    Camera* low = camera(colorOf(kBackground), 0, 1u << 1);
    Camera* high = camera(colorOf(kBackground), 1, 1u << 2, false);
    sprite("white", {0, 0}, {50, 50}, colorOf(kRed))->object().setLayer(1);
    sprite("white", {0, 0}, {20, 20}, colorOf(kGreen))->object().setLayer(2);
    FramePixels f = draw();
    EXPECT_EQ(f.at(100, 100), kGreen);  // the higher camera draws later
    EXPECT_EQ(f.at(115, 100), kRed);    // and did not clear the first one's picture

    high->clear = true;
    high->background = Color::fromBytes(0, 0, 255);
    f = draw();
    EXPECT_EQ(f.at(115, 100), (Rgba{0, 0, 255, 255}));

    // Depth, not creation order, decides.
    low->depth = 2;
    high->clear = false;
    f = draw();
    EXPECT_EQ(f.at(100, 100), kRed);
}

TEST_F(RenderTest, AlphaScalesTheColourAndZeroDrawsNothing) {
    camera(Color::fromBytes(0, 0, 0));
    Sprite* s = sprite("white", {0, 0}, {40, 40}, Color{1, 1, 1, 0});
    EXPECT_EQ(draw().at(100, 100), (Rgba{0, 0, 0, 255}));
    s->setAlpha(0.5f);
    Rgba half = draw().at(100, 100);
    EXPECT_NEAR(half[0], 128, 3);
    s->setAlpha(1);
    s->setEnabled(false);  // a disabled sprite is not drawn either
    EXPECT_EQ(draw().at(100, 100), (Rgba{0, 0, 0, 255}));
}

TEST_F(RenderTest, RotationNegativeScaleAndParentScalePlaceThePicture) {
    struct Case {
        const char* name;
        Vec3 scale;
        float rotation;
        float parentScale;
        Rgba left, right, top, bottom;  // 15 units from the centre each way
    };
    const Rgba bg = kBackground;
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, 1, kRed, kGreen, bg, bg},
        {"mirrored by a negative x scale", {-1, 1, 1}, 0, 1, kGreen, kRed, bg, bg},
        {"a negative y scale leaves left and right", {1, -1, 1}, 0, 1, kRed, kGreen, bg, bg},
        {"turned a quarter counter-clockwise", {1, 1, 1}, 90, 1, bg, bg, kGreen, kRed},
        {"turned half round", {1, 1, 1}, 180, 1, kGreen, kRed, bg, bg},
        {"half size under a parent at half scale", {1, 1, 1}, 0, 0.5f, bg, bg, bg, bg},
    };
    camera(colorOf(kBackground));
    SceneObject* parent = engine.createObject("Parent");
    // 40 wide, 20 high: red on the left half, green on the right.
    Sprite* s = sprite("halves", {0, 0}, {40, 20});
    s->object().setParent(parent, false);
    for (const Case& c : cases) {
        parent->setLocalScale({c.parentScale, c.parentScale, 1});
        s->object().setLocalScale(c.scale);
        s->object().setLocalEulerAngles({0, 0, c.rotation});
        FramePixels f = draw();
        EXPECT_EQ(f.at(85, 100), c.left) << c.name;
        EXPECT_EQ(f.at(115, 100), c.right) << c.name;
        EXPECT_EQ(f.at(100, 85), c.top) << c.name;
        EXPECT_EQ(f.at(100, 115), c.bottom) << c.name;
    }
}

// Blocks at rest keep a few hundredths of a degree of turn; drawn as turned, each would go through the
// renderer's rotating copy for a change of less than a pixel.
TEST_F(RenderTest, ATurnOfLessThanAQuarterPixelDrawsAsUpright) {
    camera(colorOf(kBackground));
    Sprite* s = sprite("halves", {3.3f, -1.7f}, {40, 20});
    FramePixels upright = draw();
    for (float angle : {0.03f, -0.03f, 359.97f, 720.01f}) {
        SCOPED_TRACE(angle);
        s->object().setLocalEulerAngles({0, 0, angle});
        EXPECT_TRUE(draw().rgba == upright.rgba);
    }
    s->object().setLocalEulerAngles({0, 0, 2});
    EXPECT_FALSE(draw().rgba == upright.rgba) << "two degrees show";
}

// The software renderer keeps the turned copy of a picture that rests at one angle: drawn from it,
// the picture lands on the pixels a direct copy gives, wherever the object has moved since the
// copy was made, mirrored, scaled, tinted and about any pivot.
TEST_F(RenderTest, ATurnedPictureAtRestIsDrawnFromItsKeptCopyOnThePixelsOfADirectOne) {
    struct Case {
        const char* name;
        float angle;
        Vec3 scale;
        Vec2 pivot;
        Color color;
        Vec2 made, drawn;  // where the copy is made, and where it is drawn from the cache
    };
    const Color plain{};
    const Case cases[] = {
        {"a few degrees", 3.7f, {1, 1, 1}, {0.5f, 0.5f}, plain, {3.3f, -1.7f}, {3.3f, -1.7f}},
        {"moved by fractions of a pixel",
         17,
         {1, 1, 1},
         {0.5f, 0.5f},
         plain,
         {3.3f, -1.7f},
         {-20.6f, 10.45f}},
        {"steep, moved far", -63.5f, {1, 1, 1}, {0.5f, 0.5f}, plain, {0.2f, 0.9f}, {41.5f, -37.25f}},
        {"mirrored", 135, {-1, 1, 1}, {0.5f, 0.5f}, plain, {-5.5f, 2.25f}, {12.75f, 8.1f}},
        {"scaled unevenly", 30, {1.5f, 0.75f, 1}, {0.5f, 0.5f}, plain, {1, 1}, {-7.3f, 4.6f}},
        {"about a corner", 50, {1, 1, 1}, {0, 0}, plain, {-30.4f, -20.2f}, {-10.7f, -35.9f}},
        {"tinted and half seen",
         -12,
         {1, 1, 1},
         {0.5f, 0.5f},
         Color{0.4f, 0.8f, 1, 0.5f},
         {6, 6},
         {6.6f, -3.3f}},
    };
    camera(colorOf(kBackground));
    Sprite* s = sprite("halves", {0, 0}, {40, 20});
    s->usePicturePivot = false;
    const TurnCache* turns = renderer->turnCache();
    ASSERT_NE(turns, nullptr) << "headless drawing is in software";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->pivot = c.pivot;
        s->color = c.color;
        s->object().setLocalScale(c.scale);
        s->object().setLocalEulerAngles({0, 0, c.angle});
        auto at = [&](Vec2 p) {
            s->object().setLocalPosition({p.x, p.y, 0});
            return draw();
        };
        const std::int64_t hitsBefore = turns->hits();
        FramePixels direct = at(c.drawn);  // first seen: drawn directly
        at(c.made);                        // seen again: the copy is made here
        FramePixels cached = at(c.drawn);
        EXPECT_EQ(turns->hits(), hitsBefore + 2) << "both later pictures came from the copy";
        ASSERT_EQ(direct.rgba.size(), cached.rgba.size());
        int differ = 0;
        for (std::size_t i = 0; i < direct.rgba.size(); i++) differ += direct.rgba[i] != cached.rgba[i];
        EXPECT_EQ(differ, 0);
        EXPECT_FALSE(direct.rgba == at({90, 90}).rgba) << "the picture was on screen";
    }
}

// However many tilted pictures rest on screen, the copies kept stay within their bounds, and a
// tumbling picture (a new angle each frame) makes none.
TEST_F(RenderTest, TheTurnedCopiesKeptStayWithinTheirBounds) {
    camera(colorOf(kBackground));
    std::vector<Sprite*> resting;
    for (int i = 0; i < 200; i++) {
        Sprite* s = sprite("halves", {-90.0f + (i % 20) * 9, -90.0f + (i / 20) * 11}, {40, 20});
        s->object().setLocalEulerAngles({0, 0, 5.0f + i * 1.1f});
        resting.push_back(s);
    }
    for (int i = 0; i < 3; i++) draw();
    const TurnCache& turns = *renderer->turnCache();
    EXPECT_EQ(turns.copies(), TurnCache::kMostCopies);
    EXPECT_LE(turns.bytes(), TurnCache::kMostBytes);
    for (Sprite* s : resting) s->object().setActive(false);
    Sprite* tumbling = sprite("halves", {0, 0}, {30, 16});
    const std::size_t before = turns.copies();
    const std::int64_t hits = turns.hits();
    for (int i = 0; i < 20; i++) {
        tumbling->object().setLocalEulerAngles({0, 0, 10.0f + 7 * i});
        draw();
    }
    EXPECT_EQ(turns.copies(), before);
    EXPECT_EQ(turns.hits(), hits);
}

// A large, mostly empty picture listing its parts draws only those: exactly what the whole draws
// when nothing lies outside them, and nothing outside them when something does; turned, it is
// drawn whole.
TEST_F(RenderTest, APictureWithPartsDrawsOnlyThoseAndLooksAsTheWholeWould) {
    // 96 x 64, transparent but for two soft blobs and a stray pixel at (90, 60).
    auto blob = [](int x, int y, int cx, int cy) {
        float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
        return d < 6 ? static_cast<std::uint8_t>(255 * (1 - d / 6)) : std::uint8_t{0};
    };
    test::writePng(dir / "Atlas/Field.png", 96, 64, [&](int x, int y) -> Rgba {
        if (x == 90 && y == 60) return {0, 0, 255, 255};
        std::uint8_t a = std::max(blob(x, y, 12, 10), blob(x, y, 60, 40));
        return {255, 240, 120, a};
    });
    dir.write("Atlas/Field.json", R"({"kind": "atlas", "image": "Field.png", "frames": [
        {"name": "whole", "rect": [0, 0, 96, 64]},
        {"name": "parts", "rect": [0, 0, 96, 64], "parts": [[5, 3, 15, 15], [53, 33, 15, 15], [89, 59, 2, 2]]},
        {"name": "blobs", "rect": [0, 0, 96, 64], "parts": [[5, 3, 15, 15], [53, 33, 15, 15]]}]})");
    auto field = Resources::of(engine).load<Atlas>("Atlas/Field");
    ASSERT_TRUE(field && field->frame("parts"));
    camera(colorOf(kBackground));
    Sprite* s = sprite("whole", {0, 0}, {96, 64});
    s->atlas = field;
    struct Case {
        const char* name;
        Vec2 at;
        Vec3 scale;
    };
    const Case cases[] = {
        {"on whole pixels", {0, 0}, {1, 1, 1}},
        {"between pixels", {10.4f, -7.7f}, {1, 1, 1}},
        {"mirrored", {-3.25f, 5.5f}, {-1, 1, 1}},
        {"upside down", {20, 20}, {1, -1, 1}},
        {"halved", {7.3f, 2.2f}, {0.5f, 0.5f, 1}},
        {"crossing the left edge", {-80.3f, 10.6f}, {1, 1, 1}},
        {"crossing the top edge", {-3.7f, 95.35f}, {1, 1, 1}},
        {"crossing the bottom right corner", {82.45f, -87.8f}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->object().setLocalPosition({c.at.x, c.at.y, 0});
        s->object().setLocalScale(c.scale);
        s->spriteName = "whole";
        FramePixels whole = draw();
        s->spriteName = "parts";
        FramePixels parts = draw();
        int differ = 0, most = 0, firstAt = -1;
        for (std::size_t i = 0; i < parts.rgba.size(); i++)
            if (parts.rgba[i] != whole.rgba[i]) {
                if (firstAt < 0) firstAt = static_cast<int>(i / 4);
                differ++;
                most = std::max(most, std::abs(parts.rgba[i] - whole.rgba[i]));
            }
        EXPECT_EQ(differ, 0) << "most " << most << " first at " << firstAt % 200 << "," << firstAt / 200;
    }
    // The stray pixel lies outside the blobs' parts: it shows from the whole, not from the parts.
    s->object().setLocalPosition({0, 0, 0});
    s->object().setLocalScale({1, 1, 1});
    const int sx = 100 - 48 + 90, sy = 100 - 32 + 60;
    s->spriteName = "whole";
    EXPECT_EQ(draw().at(sx, sy), (Rgba{0, 0, 255, 255}));
    s->spriteName = "blobs";
    FramePixels blobs = draw();
    EXPECT_EQ(blobs.at(sx, sy), kBackground);
    EXPECT_NE(blobs.at(100 - 48 + 60, 100 - 32 + 40), kBackground);
    s->object().setLocalEulerAngles({0, 0, 0.5f});
    EXPECT_NE(draw().at(sx, sy), kBackground) << "turned, the whole is drawn";
}

TEST_F(RenderTest, PivotPlacesThePictureAroundTheOrigin) {
    camera(colorOf(kBackground));
    Sprite* s = sprite("white", {0, 0}, {40, 40}, colorOf(kRed));
    s->usePicturePivot = false;
    s->pivot = {0, 0};  // bottom left at the origin: the picture lies up and to the right
    FramePixels f = draw();
    EXPECT_EQ(f.at(120, 80), kRed);
    EXPECT_EQ(f.at(80, 120), kBackground);
    s->pivot = {1, 1};
    f = draw();
    EXPECT_EQ(f.at(80, 120), kRed);
    EXPECT_EQ(f.at(120, 80), kBackground);
}

TEST_F(RenderTest, NativeSizeAndPixelPerfect) {
    camera(colorOf(kBackground));
    Sprite* s = sprite("white", {0, 0}, {0, 0}, colorOf(kRed));
    EXPECT_EQ(s->size(), (Vec2{16, 16}));
    FramePixels f = draw();
    EXPECT_EQ(f.at(106, 100), kRed);
    EXPECT_EQ(f.at(110, 100), kBackground);
    s->width = 60;
    s->height = 30;
    s->makePixelPerfect();
    EXPECT_EQ(s->size(), (Vec2{16, 16}));
    s->spriteName = "halves";
    EXPECT_EQ(s->nativeSize(), (Vec2{32, 32}));
}

TEST_F(RenderTest, ImageDrawsAStandalonePicture) {
    test::writePng(dir / "Pictures/Dot.png", 10, 10, [](int, int) { return Rgba{255, 0, 255, 255}; });
    dir.write("Pictures/NotAPicture.png", "plain text");
    camera(colorOf(kBackground));
    Image* img = engine.createObject("Image")->addComponent<Image>();
    img->texture = eng::Resources::of(engine).load<Texture>("Pictures/Dot");
    ASSERT_TRUE(img->texture);
    EXPECT_EQ(img->size(), (Vec2{10, 10}));
    FramePixels f = draw();
    EXPECT_EQ(f.at(103, 97), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(f.at(107, 100), kBackground);

    std::string error;
    EXPECT_FALSE(eng::Resources::of(engine).tryLoad<Texture>("Pictures/NotAPicture", error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos) << error;
}

TEST_F(RenderTest, AnUnreadableImageIsReportedOnceAndDrawsNothing) {
    // A PNG header with nothing behind it passes the size check but cannot be decoded.
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24);
    dir.write("Atlas/Broken.png", header);
    dir.write(
        "Atlas/Broken.json",
        R"({"kind": "atlas", "image": "Broken.png", "frames": [{"name": "a", "rect": [0, 0, 16, 16]}]})");
    LogCapture log;
    camera(colorOf(kBackground));
    Sprite* s = sprite("a", {0, 0}, {16, 16});
    s->atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Broken");
    ASSERT_TRUE(s->atlas);
    draw();
    FramePixels f = draw();
    EXPECT_EQ(f.at(100, 100), kBackground);
    EXPECT_EQ(log.count(LogLevel::Error, "cannot read the image"), 1);

    s->atlas = atlas;
    s->spriteName = "no such picture";
    draw();
    draw();
    EXPECT_EQ(log.count(LogLevel::Warning, "has no picture 'no such picture'"), 1);
}

TEST_F(RenderTest, ScreenshotWritesTheLastFrameAsPng) {
    camera(colorOf(kBackground));
    sprite("white", {0, 0}, {40, 40}, colorOf(kRed));
    draw();
    std::string error;
    auto file = dir / "shot.png";
    ASSERT_TRUE(engine.screenshot(file.string(), error)) << error;
    test::Picture shot;
    ASSERT_TRUE(test::readPng(file, shot));
    EXPECT_EQ(shot.width, 200);
    EXPECT_EQ(shot.height, 200);
    EXPECT_EQ(shot.at(100, 100), kRed);
    EXPECT_EQ(shot.at(10, 10), kBackground);

    EXPECT_FALSE(engine.screenshot((dir / "no/such/folder/shot.png").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(RenderTest, TheSurfaceFollowsTheScreenSize) {
    camera(colorOf(kBackground));
    sprite("white", {0, 0}, {20, 20}, colorOf(kRed));
    setScreenSize(engine, {300, 100});
    FramePixels f = draw();
    EXPECT_EQ(f.width, 300);
    EXPECT_EQ(f.height, 100);
    // A camera of size 100 on a 100 pixel high screen: half a pixel per unit, centred.
    EXPECT_EQ(f.at(150, 50), kRed);
    EXPECT_EQ(f.at(158, 50), kBackground);
}

TEST_F(RenderTest, PicturePacksAreReadWhenTheyMatchThePng) {
    camera(colorOf(kBackground));
    Sprite* s = sprite("halves", {0, 0}, {64, 64});
    const auto png = dir / "Atlas/Test.png", pack = dir / "Atlas/Test.stpx";
    const FramePixels fromPng = draw();
    ASSERT_EQ(fromPng.at(84, 100), kRed);
    ASSERT_EQ(fromPng.at(116, 100), kGreen);
    ASSERT_EQ(test::runProcess(ST_PIXEL_PACK, {(dir / "Atlas").string()}).exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(pack));
    const std::string pngBytes = test::readFile(png), packBytes = test::readFile(pack);
    const auto pngTime = std::filesystem::last_write_time(png);

    // Another picture of the same frames, all blue, for a PNG changed after the pack was made.
    test::writePng(dir / "Blue.png", 64, 32, [](int, int) { return Rgba{0, 0, 255, 255}; });
    const std::string bluePng = test::readFile(dir / "Blue.png");

    enum class Png { Garbled, Same, Changed };
    struct Case {
        const char* name;
        Png png;          // Garbled keeps its header, size and time: only the pack can give the picture
        bool damagePack;  // cut short
        Rgba left;        // what the left half of "halves" shows
        const char* warning;
    } cases[] = {
        {"a pack of this PNG", Png::Garbled, false, kRed, nullptr},
        {"a pack of an older PNG", Png::Changed, false, Rgba{0, 0, 255, 255}, nullptr},
        {"a damaged pack", Png::Same, true, kRed, "could not be unpacked; reading the PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("Atlas/Test.png", c.png == Png::Garbled
                                        ? pngBytes.substr(0, 33) + std::string(pngBytes.size() - 33, 'x')
                                    : c.png == Png::Changed ? bluePng
                                                            : pngBytes);
        std::filesystem::last_write_time(png,
                                         c.png == Png::Changed ? pngTime + std::chrono::seconds(5) : pngTime);
        dir.write("Atlas/Test.stpx", c.damagePack ? packBytes.substr(0, packBytes.size() - 10) : packBytes);
        LogCapture log;
        eng::Resources::of(engine).clear();
        s->atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Test");
        ASSERT_TRUE(s->atlas);
        FramePixels f = draw();
        EXPECT_EQ(f.at(84, 100), c.left);
        if (c.png != Png::Changed) {
            EXPECT_EQ(f.rgba, fromPng.rgba) << "the picture differs from the PNG's";
        }
        EXPECT_EQ(log.count(LogLevel::Error, "cannot read the image"), 0);
        if (c.warning) {
            EXPECT_EQ(log.count(LogLevel::Warning, c.warning), 1);
        }
    }
}

TEST_F(RenderTest, HeadlessPicturesAreReadWhenFirstDrawn) {
    // A window reads a scene's pictures as it loads (DisplayWindowTest); headless, a run that
    // draws nothing reads none.
    dir.write("build.json", R"({"kind": "build", "scenes": ["Blocks"]})");
    dir.write("Scenes/Blocks.json", R"({"kind": "scene", "objects": [
        {"name": "Camera", "components": [{"type": "Camera", "size": 100}]},
        {"name": "Block", "components": [{"type": "Sprite", "atlas": "Atlas/Test", "spriteName": "white",
                                          "width": 40, "height": 40}]}]})");
    ASSERT_EQ(loadBuildList(engine), "");
    ASSERT_EQ(engine.loadSceneNow("Blocks"), "");
    for (int i = 0; i < 3; i++) engine.frame(1.0f / 60);
    EXPECT_EQ(atlas->page(0).renderData, nullptr);
    EXPECT_EQ(draw().at(100, 100), (Rgba{255, 255, 255, 255}));
    EXPECT_NE(atlas->page(0).renderData, nullptr);
}

TEST_F(RenderTest, OnlyWhatReachesTheViewIsDrawn) {
    // Each sprite has an atlas of its own: an atlas whose pixels were never read was never drawn.
    struct Case {
        const char* name;
        Vec2 at;
        float angle;
        bool mirrored;  // pivot at the left edge, x scale -1: it extends to the left
        bool drawn;
    } cases[] = {
        {"Inside", {0, 0}, 0, false, true},
        {"PartlyLeft", {-105, 0}, 0, false, true},   // x -115..-95 of a view of -100..100
        {"CornerRight", {112, 0}, 45, false, true},  // its box would miss; turned, a corner reaches in
        {"JustOutside", {0, 112}, 0, false, false},  // y 102..122
        {"FarAway", {100000, 0}, 30, false, false},  // a turning block far off screen
        {"MirroredIn", {105, 0}, 0, true, true},     // x 85..105
        {"MirroredOut", {-105, 0}, 0, true, false},  // x -125..-105
    };
    camera(colorOf(kBackground));
    std::vector<std::shared_ptr<Atlas>> atlases;
    for (const Case& c : cases) {
        std::filesystem::copy_file(dir / "Atlas/Test.png", dir / ("Atlas/" + std::string(c.name) + ".png"));
        dir.write("Atlas/" + std::string(c.name) + ".json",
                  R"({"kind": "atlas", "image": ")" + std::string(c.name) +
                      R"(.png", "frames": [{"name": "white", "rect": [0, 0, 16, 16]}]})");
        Sprite* s = sprite("white", c.at, {20, 20}, colorOf(kGreen));
        s->atlas = eng::Resources::of(engine).load<Atlas>("Atlas/" + std::string(c.name));
        ASSERT_TRUE(s->atlas) << c.name;
        s->object().setLocalEulerAngles({0, 0, c.angle});
        if (c.mirrored) {
            s->usePicturePivot = false;
            s->pivot = {0, 0.5f};
            s->object().setLocalScale({-1, 1, 1});
        }
        atlases.push_back(s->atlas);
    }
    FramePixels f = draw();
    int drawn = 0;
    for (std::size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(atlases[i]->page(0).renderData != nullptr, cases[i].drawn);
        drawn += cases[i].drawn;
    }
    EXPECT_EQ(renderer->lastDrawStats().drawn, drawn);
    EXPECT_EQ(renderer->lastDrawStats().culled, static_cast<int>(std::size(cases)) - drawn);
    EXPECT_EQ(f.at(100, 100), kGreen);
    EXPECT_EQ(f.at(2, 100), kGreen);    // the part of PartlyLeft on screen
    EXPECT_EQ(f.at(199, 100), kGreen);  // the corner of CornerRight
    EXPECT_EQ(f.at(186, 100), kGreen);  // MirroredIn
    EXPECT_EQ(f.at(199, 85), kBackground);
}

// Asks for a scene load in its frame hook: the scenes change at the end of that frame.
class SceneSwitcher : public Component {
public:
    bool armed = false;
    void onUpdate() override {
        if (armed) engine().loadScene("Empty");
        armed = false;
    }
};

TEST_F(RenderTest, HeadlessFramesDrawOnlyWhenAPictureIsAskedFor) {
    camera(colorOf(kBackground));
    Sprite* s = sprite("white", {0, 0}, {40, 40}, colorOf(kRed));
    for (int i = 0; i < 5; i++) engine.frame(1.0f / 60);
    EXPECT_EQ(renderer->picturesDrawn(), 0);

    // Reading a frame that drew nothing draws it now, once.
    FramePixels f;
    std::string error;
    ASSERT_TRUE(renderer->readFrame(f, error)) << error;
    EXPECT_EQ(f.at(100, 100), kRed);
    ASSERT_TRUE(renderer->readFrame(f, error)) << error;
    EXPECT_EQ(renderer->picturesDrawn(), 1);

    // A picture asked for before a frame is that frame's, from before the scene load at its end.
    dir.write("build.json", R"({"kind": "build", "scenes": ["Empty"]})");
    dir.write("Scenes/Empty.json", R"({"kind": "scene", "objects": []})");
    ASSERT_EQ(loadBuildList(engine), "");
    s->object().addComponent<SceneSwitcher>()->armed = true;
    renderer->requestPicture();
    engine.frame(1.0f / 60);
    EXPECT_EQ(renderer->picturesDrawn(), 2);
    ASSERT_TRUE(renderer->readFrame(f, error)) << error;
    EXPECT_EQ(f.at(100, 100), kRed) << "the picture showed the scene after the frame";
    EXPECT_EQ(engine.find("white"), nullptr);
    engine.frame(1.0f / 60);  // the request held for one frame only
    EXPECT_EQ(renderer->picturesDrawn(), 2);
    ASSERT_TRUE(renderer->readFrame(f, error)) << error;
    EXPECT_EQ(f.at(100, 100), (Rgba{0, 0, 0, 255})) << "no camera is left";

    renderer->setDrawEveryFrame(true);
    for (int i = 0; i < 3; i++) engine.frame(1.0f / 60);
    EXPECT_EQ(renderer->picturesDrawn(), 6);
}

TEST_F(RenderTest, AHugeQuadIsCutToTheScreenAtEveryLargeSize) {
    // A dimmer 20000 units across, plain and turned, as the desktop dialogs once had: the software
    // renderer used to scale it into a buffer of its own size and crash or run out of memory.
    struct Case {
        int width, height;
        float rotation;
    };
    const Case cases[] = {
        {1536, 2048, 0}, {1080, 2340, 0}, {640, 1136, 0}, {1536, 2048, 30}, {1080, 2340, -75}};
    Camera* cam = camera(Color::fromBytes(0, 0, 0));
    SceneObject* o = engine.createObject("Dimmer");
    Panel* dimmer = o->addComponent<Panel>();
    dimmer->width = 20000;
    dimmer->height = 20000;
    dimmer->color = Color{1, 0, 0, 0.5f};
    Sprite* picture = sprite("halves", {0, 0}, {20000, 20000});
    picture->depth = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " turned " +
                     std::to_string(c.rotation));
        setScreenSize(engine, {c.width, c.height});
        cam->size = c.height / 2.0f;
        o->setLocalEulerAngles({0, 0, c.rotation});
        picture->object().setLocalEulerAngles({0, 0, c.rotation});
        FramePixels f = draw();
        ASSERT_EQ(f.width, c.width);
        // Every corner shows the picture (red or green) under the half-red dimmer: red stays
        // 255, green becomes 128 + 128; bare black, a bare dimmer or a bare green half would not.
        for (auto [x, y] :
             {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}}) {
            Rgba p = f.at(x, y);
            EXPECT_NEAR(p[0] + p[1], 255, 4) << x << ", " << y;
            EXPECT_GE(p[0], 125) << x << ", " << y;
            if (c.rotation == 0) {
                EXPECT_NEAR(p[0], x == 0 ? 255 : 128, 3) << x << ", " << y;
            }
        }
    }
}

TEST_F(RenderTest, AStretchedDimmerCoversEveryRowAndColumnAtEveryScale) {
    // A 16 x 16 dimmer of 1400 x 2400 interface units, as the pop-ups have, on the shapes the game
    // runs at (the reference 640 x 1136 fitted whole): its texels are cut at the screen's edges, and
    // the copies must leave no bare row or column between them or at the far edge.
    const std::pair<int, int> shapes[] = {{540, 1170}, {640, 1136},  {1080, 2340}, {768, 1024},
                                          {640, 960},  {1536, 2048}, {719, 1301}};
    Camera* cam = camera(Color::fromBytes(0, 0, 0));
    Sprite* dimmer = sprite("white", {0, 0}, {0, 0}, colorOf(kRed));
    for (auto [w, h] : shapes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        setScreenSize(engine, {w, h});
        cam->size = h / 2.0f;
        const float scale = std::min(w / 640.0f, h / 1136.0f);
        dimmer->width = 1400 * scale;
        dimmer->height = 2400 * scale;
        FramePixels f = draw();
        ASSERT_EQ(f.height, h);
        int bare = 0;
        for (int y = 0; y < h; y++) bare += f.at(w / 2, y)[0] != 255 || f.at(0, y)[0] != 255;
        for (int x = 0; x < w; x++) bare += f.at(x, h / 2)[0] != 255 || f.at(x, h - 1)[0] != 255;
        EXPECT_EQ(bare, 0);
    }
}

// Texels of the point `at` by the affine map that takes `quad` corners 0, 1, 3 to their texels.
Vec2 texelOf(const std::array<ClipVertex, 4>& quad, Vec2 at) {
    Vec2 e1 = quad[1].at - quad[0].at, e2 = quad[3].at - quad[0].at, d = at - quad[0].at;
    float det = e1.x * e2.y - e1.y * e2.x;
    float u = (d.x * e2.y - d.y * e2.x) / det, v = (e1.x * d.y - e1.y * d.x) / det;
    Vec2 t1 = quad[1].texel - quad[0].texel, t2 = quad[3].texel - quad[0].texel;
    return quad[0].texel + t1 * u + t2 * v;
}

float areaOf(const ClippedPolygon& p) {
    float twice = 0;
    for (int i = 0; i < p.count; i++) {
        Vec2 a = p.vertices[i].at, b = p.vertices[(i + 1) % p.count].at;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

// Adds one line of no time in its next frame hook.
class LineAdder : public Component {
public:
    std::pair<Vec2, Vec2> line;
    Color color;
    bool armed = true;
    void onUpdate() override {
        if (armed) DebugLines::of(engine()).add(line.first, line.second, color, 0);
        armed = false;
    }
};

TEST_F(RenderTest, DebugLinesShowWhereTheWorldIsAndGoWhenTheirTimeIsUp) {
    constexpr Rgba kBlue{0, 0, 255, 255};
    camera(colorOf(kBackground));
    sprite("white", {0, 0}, {40, 40}, colorOf(kRed));
    // An interface root's camera elsewhere in the world: it must not draw the world's lines.
    Camera* own = camera(colorOf(kBackground), 1, 0xffffffffu, false);
    own->setDrawsOwnTreeOnly(true);
    own->object().setPosition({0, 60, 0});

    DebugLines& lines = DebugLines::of(engine);
    lines.add({-60, 0.5f}, {60, 0.5f}, colorOf(kGreen), 0.5f);          // over the sprite
    lines.add({-60, 10.5f}, {60, 10.5f}, colorOf(kBlue), 0.5f, true);   // under it
    lines.add({-1e6f, -49.5f}, {1e6f, -49.5f}, colorOf(kGreen), 0.5f);  // far past the screen
    FramePixels f = draw();
    // World y 0.5 is row 99 (y grows down from the centre row 100).
    EXPECT_EQ(f.at(150, 99), kGreen);
    EXPECT_EQ(f.at(100, 99), kGreen) << "a line without depth test is drawn over the pictures";
    EXPECT_EQ(f.at(150, 89), kBlue);
    EXPECT_EQ(f.at(100, 89), kRed) << "a depth-tested line goes under the pictures";
    EXPECT_EQ(f.at(2, 149), kGreen);
    EXPECT_EQ(f.at(197, 149), kGreen);
    EXPECT_EQ(f.at(150, 95), kBackground);
    EXPECT_EQ(f.at(150, 39), kBackground) << "the own-tree camera drew the line where it sees y 0.5";

    // Real time decides; a paused game does not hold them.
    engine.time().setTimeScale(0);
    for (int i = 0; i < 20; i++) engine.frame(1.0f / 60);  // 0.35 s in all
    EXPECT_EQ(lines.lines().size(), 3u);
    EXPECT_EQ(draw().at(150, 99), kGreen);
    for (int i = 0; i < 10; i++) engine.frame(1.0f / 60);  // 0.53 s
    EXPECT_TRUE(lines.empty());
    f = draw();
    EXPECT_EQ(f.at(150, 99), kBackground);
    EXPECT_EQ(f.at(100, 99), kRed);

    // A line of no time added by a frame hook shows in that frame's picture only.
    auto* adder = engine.createObject("Adder")->addComponent<LineAdder>();
    adder->line = {{-60, 0.5f}, {60, 0.5f}};
    adder->color = colorOf(kGreen);
    EXPECT_EQ(draw().at(150, 99), kGreen);
    EXPECT_EQ(draw().at(150, 99), kBackground);

    LogCapture log;
    lines.add({0, 0}, {1, INFINITY}, colorOf(kGreen), 5);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "DebugLines: a line to a point at infinity was dropped"));
}

TEST(QuadClipTest, ACutQuadLiesInsideTheTargetAndShowsTheSameTexels) {
    constexpr float W = 1536, H = 2048;
    // A square of side `side` pixels centred at `centre`, turned by `degrees`, over 64 x 32 texels.
    auto square = [](Vec2 centre, float side, float degrees) {
        float r = degrees * kDegToRad, h = side / 2;
        const Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const Vec2 texels[4] = {{0, 0}, {64, 0}, {64, 32}, {0, 32}};
        std::array<ClipVertex, 4> q;
        for (int i = 0; i < 4; i++)
            q[i] = {{centre.x + corners[i].x * std::cos(r) - corners[i].y * std::sin(r),
                     centre.y + corners[i].x * std::sin(r) + corners[i].y * std::cos(r)},
                    texels[i]};
        return q;
    };
    struct Case {
        const char* name;
        std::array<ClipVertex, 4> quad;
        float area;  // what shows; < 0: the whole target
    };
    const Case cases[] = {
        {"a dimmer far larger than the target", square({W / 2, H / 2}, 36000, 0), -1},
        {"the same turned", square({W / 2, H / 2}, 36000, 30), -1},
        {"its centre far off screen, still covering it", square({-9000, 20000}, 80000, 10), -1},
        {"across the left edge", square({0, 100}, 100, 0), 5000},
        {"in a corner, turned", square({0, 0}, 100, 45), 2500},
        {"wholly inside", square({700, 900}, 100, 20), 10000},
        {"wholly outside", square({-500, 900}, 100, 20), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClippedPolygon cut = clipToTarget(c.quad, W, H);
        EXPECT_NEAR(areaOf(cut), c.area < 0 ? W * H : c.area, (c.area < 0 ? W * H : c.area) * 1e-3f + 1);
        for (int i = 0; i < cut.count; i++) {
            const ClipVertex& v = cut.vertices[i];
            EXPECT_TRUE(v.at.x >= 0 && v.at.x <= W && v.at.y >= 0 && v.at.y <= H) << v.at.x << ", " << v.at.y;
            Vec2 t = texelOf(c.quad, v.at);
            EXPECT_NEAR(v.texel.x, t.x, 0.01f);
            EXPECT_NEAR(v.texel.y, t.y, 0.01f);
        }
    }
}

// The texel (column, row) that `r` shows at the screen point (x, y).
std::pair<int, int> texelAt(const ClipRect& r, float x, float y) {
    int u = static_cast<int>(std::floor((x - r.x) / r.w * r.sw));
    int v = static_cast<int>(std::floor((y - r.y) / r.h * r.sh));
    return {r.flipX ? r.sx + r.sw - 1 - u : r.sx + u, r.flipY ? r.sy + r.sh - 1 - v : r.sy + v};
}

TEST(QuadClipTest, AnUprightCutShowsEachTexelWhereItWasAndStaysNearTheTarget) {
    constexpr float W = 1080, H = 2340, kSlack = 32;
    struct Case {
        const char* name;
        ClipRect rect;
        int copies;
    };
    const Case cases[] = {
        {"a picture half off the left", {-480, 100, 960, 300, 0, 0, 640, 200}, 1},
        {"the same mirrored", {-480, 100, 960, 300, 0, 0, 640, 200, true}, 1},
        {"off the bottom and right, mirrored both ways",
         {900, 2200, 400, 400, 10, 20, 30, 40, true, true},
         1},
        {"a stretched pixel far past every edge", {-30000, -30000, 60000, 60000, 5, 5, 1, 1}, 1},
        {"three texels, the middle one over the whole target", {-5000, -10000, 11080, 22340, 0, 0, 3, 3}, 1},
        {"big texels crossing every edge", {-100, -100, 1280, 2540, 0, 0, 4, 4}, 9},
        {"the same mirrored", {-100, -100, 1280, 2540, 0, 0, 4, 4, true, true}, 9},
        {"wholly inside", {10, 10, 64, 64, 0, 0, 32, 32}, 1},
        {"wholly outside", {-100, 10, 64, 64, 0, 0, 32, 32}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClippedRects cut = clipUpright(c.rect, W, H, kSlack);
        ASSERT_EQ(cut.count, c.copies);
        float visible = std::max(0.0f, std::min(c.rect.x + c.rect.w, W) - std::max(c.rect.x, 0.0f)) *
                        std::max(0.0f, std::min(c.rect.y + c.rect.h, H) - std::max(c.rect.y, 0.0f));
        float covered = 0;
        for (int i = 0; i < cut.count; i++) {
            const ClipRect& r = cut.rects[i];
            EXPECT_TRUE(r.x >= -kSlack && r.y >= -kSlack && r.x + r.w <= W + kSlack &&
                        r.y + r.h <= H + kSlack)
                << r.x << ", " << r.y << ", " << r.w << " x " << r.h;
            EXPECT_TRUE(r.sw > 0 && r.sh > 0 && r.sx >= c.rect.sx && r.sx + r.sw <= c.rect.sx + c.rect.sw &&
                        r.sy >= c.rect.sy && r.sy + r.sh <= c.rect.sy + c.rect.sh);
            float x0 = std::max(r.x, 0.0f), x1 = std::min(r.x + r.w, W);
            float y0 = std::max(r.y, 0.0f), y1 = std::min(r.y + r.h, H);
            covered += (x1 - x0) * (y1 - y0);
            // Inside the copy, near its corners and at its centre, it shows the texel the whole
            // quad shows there.
            for (auto [x, y] : {std::pair{x0 + 0.5f, y0 + 0.5f},
                                {x1 - 0.5f, y1 - 0.5f},
                                {x0 + 0.5f, y1 - 0.5f},
                                {(x0 + x1) / 2, (y0 + y1) / 2}})
                EXPECT_EQ(texelAt(r, x, y), texelAt(c.rect, x, y)) << x << ", " << y;
        }
        EXPECT_NEAR(covered, visible, visible * 1e-4f) << "the copies cover what shows, once";
    }
}

}  // namespace
}  // namespace eng
