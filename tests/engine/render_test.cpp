#include <gtest/gtest.h>

#include <chrono>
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
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

using test::Rgba;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr Rgba kBackground{10, 20, 30, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// A 200 x 200 screen under a camera of size 100: one world unit is one pixel, and the world's
// origin is the screen's centre (100, 100).
class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        test::writeTestAtlas(dir);
        engine.resources().setRoots({dir.path()});
        engine.screen() = {200, 200};
        std::string error;
        renderer = RenderModule::headless(engine, error);
        EXPECT_TRUE(renderer) << error;
        engine.addModule(renderer);
        atlas = engine.resources().load<Atlas>("Atlas/Test");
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
    Engine engine;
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
    img->texture = engine.resources().load<Texture>("Pictures/Dot");
    ASSERT_TRUE(img->texture);
    EXPECT_EQ(img->size(), (Vec2{10, 10}));
    FramePixels f = draw();
    EXPECT_EQ(f.at(103, 97), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(f.at(107, 100), kBackground);

    std::string error;
    EXPECT_FALSE(engine.resources().tryLoad<Texture>("Pictures/NotAPicture", error));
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
    s->atlas = engine.resources().load<Atlas>("Atlas/Broken");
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
    engine.screen() = {300, 100};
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
    const std::string pngBytes = readFile(png), packBytes = readFile(pack);
    const auto pngTime = std::filesystem::last_write_time(png);

    // Another picture of the same frames, all blue, for a PNG changed after the pack was made.
    test::writePng(dir / "Blue.png", 64, 32, [](int, int) { return Rgba{0, 0, 255, 255}; });
    const std::string bluePng = readFile(dir / "Blue.png");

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
        engine.resources().clear();
        s->atlas = engine.resources().load<Atlas>("Atlas/Test");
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
    EXPECT_EQ(atlas->renderData, nullptr);
    EXPECT_EQ(draw().at(100, 100), (Rgba{255, 255, 255, 255}));
    EXPECT_NE(atlas->renderData, nullptr);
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
        s->atlas = engine.resources().load<Atlas>("Atlas/" + std::string(c.name));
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
        EXPECT_EQ(atlases[i]->renderData != nullptr, cases[i].drawn);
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

}  // namespace
}  // namespace eng
