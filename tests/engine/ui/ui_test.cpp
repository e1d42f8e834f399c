#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/screen_size.h"
#include "engine/platform/script.h"
#include "engine/platform/script_runner.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/alpha_tweener.h"
#include "engine/ui/button.h"
#include "engine/ui/click_area.h"
#include "engine/ui/font_library.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scale_tweener.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_root.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

using test::Rgba;

class ClickCounter : public Component {
public:
    int clicks = 0;
    void onClick() override { clicks++; }
};

// What the game sees of this frame's press (read in its frame hook, after the interface).
class GameProbe : public Component {
public:
    bool pressed = false, taken = false;
    void onUpdate() override {
        pressed = engine().input().gamePressedThisFrame();
        taken = engine().input().pressTakenByInterface();
    }
};

// A world camera and an interface root on the 640 x 1136 reference screen.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        test::writeTestAtlas(dir);
        eng::Resources::of(engine).setRoots({dir.path()});
        std::string error;
        renderer = RenderModule::headless(engine, error);
        EXPECT_TRUE(renderer) << error;
        engine.addModule(std::make_shared<UiModule>());
        engine.addModule(renderer);
        atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Test");
        world = engine.createObject("Main Camera")->addComponent<Camera>();
        world->background = Color::fromBytes(10, 20, 30);
        canvas = makeCanvas("Canvas", 10);
        probe = engine.createObject("Game")->addComponent<GameProbe>();
    }

    SceneObject* makeCanvas(const std::string& name, int depth) {
        SceneObject* o = engine.createObject(name);
        o->setLayer(kUiLayer);
        Camera* cam = o->addComponent<Camera>();
        cam->depth = depth;
        cam->clear = false;
        o->addComponent<UiRoot>();
        return o;
    }

    SceneObject* widget(const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
        SceneObject* o = engine.createObject(name, parent ? parent : canvas);
        o->setLayer(kUiLayer);
        o->setLocalPosition({at.x, at.y, 0});
        return o;
    }

    Sprite* addSprite(SceneObject* o, const std::string& frame, Vec2 size, int depth = 0) {
        Sprite* s = o->addComponent<Sprite>();
        s->atlas = atlas;
        s->spriteName = frame;
        s->width = size.x;
        s->height = size.y;
        s->depth = depth;
        return s;
    }

    // Presses at a screen point in one frame and releases in the next, as a script's tap does.
    void tap(Vec2 screen) {
        engine.input().press(screen);
        engine.frame(1.0f / 60);
        engine.input().release(screen);
        engine.frame(1.0f / 60);
    }

    Vec2 screenOf(Vec2 interfacePoint) const {
        // Interface units: origin at the reference's centre, y up.
        return engine_screen().fromReference({interfacePoint.x + 320, 568 - interfacePoint.y});
    }
    const Screen& engine_screen() const { return const_cast<eng::test::TestEngine&>(engine).screen(); }

    test::TempDir dir;
    eng::test::TestEngine engine;
    std::shared_ptr<RenderModule> renderer;
    std::shared_ptr<Atlas> atlas;
    Camera* world = nullptr;
    SceneObject* canvas = nullptr;
    GameProbe* probe = nullptr;
};

TEST_F(UiTest, OnlyTheTopmostClickTargetGetsTheTap) {
    enum class Kind { Button, DisabledButton, ClickArea, TakesClicks, Picture, OtherCanvas };
    struct Widget {
        Kind kind;
        int depth;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Widget> widgets;  // in tree order
        int expected;                 // index of the widget clicked, -1 for none
        bool taken;
    };
    const Case cases[] = {
        {"higher depth wins", {{Kind::Button, 1, {0, 0}}, {Kind::Button, 0, {0, 0}}}, 0, true},
        {"same depth: the one drawn last", {{Kind::Button, 0, {0, 0}}, {Kind::Button, 0, {0, 0}}}, 1, true},
        {"a disabled button on top takes the tap and clicks nothing",
         {{Kind::Button, 0, {0, 0}}, {Kind::DisabledButton, 1, {0, 0}}},
         -1,
         true},
        {"an invisible click area", {{Kind::ClickArea, 0, {0, 0}}}, 0, true},
        {"a picture that takes clicks", {{Kind::Button, 0, {0, 0}}, {Kind::TakesClicks, 2, {0, 0}}}, 1, true},
        {"a plain picture on top lets the tap through",
         {{Kind::Button, 0, {0, 0}}, {Kind::Picture, 5, {0, 0}}},
         0,
         true},
        {"a higher camera beats a higher widget depth",
         {{Kind::OtherCanvas, 0, {0, 0}}, {Kind::Button, 9, {0, 0}}},
         0,
         true},
        {"beside every widget the tap goes to the game",
         {{Kind::Button, 0, {200, 300}}, {Kind::ClickArea, 0, {-200, -300}}},
         -1,
         false},
    };
    SceneObject* front = makeCanvas("Front", 20);
    for (const Case& c : cases) {
        std::vector<ClickCounter*> counters;
        std::vector<SceneObject*> made;
        for (const Widget& w : c.widgets) {
            SceneObject* o = widget("W", w.at, w.kind == Kind::OtherCanvas ? front : canvas);
            switch (w.kind) {
                case Kind::Button:
                case Kind::DisabledButton:
                case Kind::OtherCanvas:
                    addSprite(o, "white", {100, 100}, w.depth);
                    o->addComponent<Button>()->isEnabled = w.kind != Kind::DisabledButton;
                    break;
                case Kind::ClickArea: {
                    auto* area = o->addComponent<ClickArea>();
                    area->size = {100, 100};
                    area->depth = w.depth;
                    break;
                }
                case Kind::TakesClicks: addSprite(o, "white", {100, 100}, w.depth)->takesClicks = true; break;
                case Kind::Picture: addSprite(o, "white", {100, 100}, w.depth); break;
            }
            counters.push_back(o->addComponent<ClickCounter>());
            made.push_back(o);
        }
        engine.input().press(screenOf({10, 10}));
        engine.frame(1.0f / 60);
        EXPECT_EQ(probe->taken, c.taken) << c.name;
        EXPECT_EQ(probe->pressed, !c.taken) << c.name;
        engine.input().release(screenOf({10, 10}));
        engine.frame(1.0f / 60);
        for (std::size_t i = 0; i < counters.size(); i++)
            EXPECT_EQ(counters[i]->clicks, static_cast<int>(i) == c.expected ? 1 : 0)
                << c.name << ", widget " << i;
        for (SceneObject* o : made) o->destroy();
        engine.frame(1.0f / 60);
    }
}

TEST_F(UiTest, TheClickReachesEveryEnabledComponentOfTheObject) {
    SceneObject* o = widget("Play", {0, 0});
    addSprite(o, "white", {100, 100});
    o->addComponent<Button>();
    ClickCounter* first = o->addComponent<ClickCounter>();
    ClickCounter* second = o->addComponent<ClickCounter>();
    ClickCounter* off = o->addComponent<ClickCounter>();
    off->setEnabled(false);
    ClickCounter* child = widget("Child", {0, 0}, o)->addComponent<ClickCounter>();
    tap(screenOf({0, 0}));
    EXPECT_EQ(first->clicks, 1);
    EXPECT_EQ(second->clicks, 1);
    EXPECT_EQ(off->clicks, 0);
    EXPECT_EQ(child->clicks, 0);
}

TEST_F(UiTest, AClickNeedsTheReleaseOverTheSameWidget) {
    SceneObject* a = widget("A", {0, 0});
    addSprite(a, "white", {100, 100});
    a->addComponent<Button>();
    ClickCounter* clicks = a->addComponent<ClickCounter>();
    engine.input().press(screenOf({0, 0}));
    engine.frame(1.0f / 60);
    EXPECT_EQ(clicks->clicks, 0);  // not on the press
    engine.input().release(screenOf({300, 0}));
    engine.frame(1.0f / 60);
    EXPECT_EQ(clicks->clicks, 0);

    // Both edges of a quick click in one frame.
    engine.input().press(screenOf({0, 0}));
    engine.input().release(screenOf({0, 0}));
    engine.frame(1.0f / 60);
    EXPECT_EQ(clicks->clicks, 1);
}

TEST_F(UiTest, AScriptedTapReleasesWhereItPressedWhereverThePointerMovedMeanwhile) {
    SceneObject* a = widget("A", {0, 0});
    addSprite(a, "white", {100, 100});
    a->addComponent<Button>();
    ClickCounter* clicks = a->addComponent<ClickCounter>();
    for (const char* tap : {"tap 320 568", "tap-object Canvas/A"}) {
        SCOPED_TRACE(tap);
        ScriptParseResult script = parseScript(tap);
        ASSERT_TRUE(script.ok()) << script.error;
        ScriptRunner runner(engine, script.commands, 1.0f / 60);
        int before = clicks->clicks;
        ASSERT_EQ(runner.beforeFrame(), ScriptRunner::Status::Running);
        engine.frame(1.0f / 60);
        // A window run pumps the desktop's events between frames: the pointer entering the window.
        engine.input().move(screenOf({300, 0}));
        engine.input().setHovering(true);
        runner.beforeFrame();
        engine.frame(1.0f / 60);
        EXPECT_EQ(clicks->clicks, before + 1);
    }
}

TEST_F(UiTest, ButtonPicturesFollowThePointer) {
    SceneObject* o = widget("Play", {0, 0});
    Sprite* s = addSprite(o, "n", {100, 100});
    Button* b = o->addComponent<Button>();
    b->normalSprite = "n";
    b->hoverSprite = "h";
    b->pressedSprite = "p";
    Input& in = engine.input();
    auto step = [&] { engine.frame(1.0f / 60); };

    in.setHovering(true);
    in.move(screenOf({0, 0}));
    step();
    EXPECT_EQ(s->spriteName, "h");
    EXPECT_EQ(b->state(), Button::State::Hover);
    in.press(screenOf({0, 0}));
    step();
    EXPECT_EQ(s->spriteName, "p");
    in.move(screenOf({300, 0}));  // held, but dragged off
    step();
    EXPECT_EQ(s->spriteName, "n");
    in.move(screenOf({0, 0}));
    step();
    EXPECT_EQ(s->spriteName, "p");
    in.release(screenOf({0, 0}));
    step();
    EXPECT_EQ(s->spriteName, "h");
    in.setHovering(false);
    step();
    EXPECT_EQ(s->spriteName, "n");

    b->isEnabled = false;
    in.setHovering(true);
    step();
    EXPECT_EQ(s->spriteName, "n");
    EXPECT_EQ(b->state(), Button::State::Disabled);
    EXPECT_FLOAT_EQ(s->drawColor().r, 128 / 255.0f);
    b->isEnabled = true;
    step();
    EXPECT_FLOAT_EQ(s->drawColor().r, 1.0f);
}

TEST(UiModuleTest, RootsAndButtonsMadeBeforeTheModuleJoinIt) {
    // The interface kit keeps lists of its roots and buttons; ones made before it joined the
    // engine, and a button's picture replaced at run time, must still be kept in step.
    test::TempDir dir;
    test::writeTestAtlas(dir);
    eng::test::TestEngine engine;
    eng::Resources::of(engine).setRoots({dir.path()});
    auto atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Test");
    SceneObject* canvas = engine.createObject("Canvas");
    canvas->setLayer(kUiLayer);
    Camera* cam = canvas->addComponent<Camera>();
    canvas->addComponent<UiRoot>();
    SceneObject* o = engine.createObject("Play", canvas);
    o->setLayer(kUiLayer);
    Sprite* first = o->addComponent<Sprite>();
    first->atlas = atlas;
    first->spriteName = "n";
    first->width = first->height = 100;
    Button* b = o->addComponent<Button>();
    b->pressedSprite = "p";
    engine.addModule(std::make_shared<UiModule>());

    setScreenSize(engine, {1080, 1920});
    Screen s = engine.screen();
    engine.input().press(s.fromReference({320, 568}));
    engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(cam->size, 1920 * 0.5f / s.scaleFromReference());
    EXPECT_EQ(first->spriteName, "p");

    // The Sprite goes and another comes in the same frame: the button dresses the new one.
    engine.destroy(first);
    Sprite* second = o->addComponent<Sprite>();
    second->atlas = atlas;
    second->spriteName = "n";
    engine.frame(1.0f / 60);
    EXPECT_EQ(second->spriteName, "p");
    b->isEnabled = false;
    engine.frame(1.0f / 60);
    EXPECT_EQ(second->spriteName, "n");
    EXPECT_FLOAT_EQ(second->drawColor().r, 128 / 255.0f);

    // A destroyed root and button leave the lists quietly.
    engine.destroy(canvas);
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
}

TEST_F(UiTest, RootFitsTheReferenceScreenToEveryScreen) {
    struct Size {
        int w, h;
    } screens[] = {{640, 1136}, {1080, 1920}, {1536, 2048}, {2000, 1000}};
    const Vec2 corners[] = {{0, 0}, {640, 0}, {0, 1136}, {640, 1136}, {320, 568}, {100, 900}};
    std::vector<SceneObject*> marks;
    for (Vec2 ref : corners) {
        SceneObject* o = widget("Mark", {ref.x - 320, 568 - ref.y});
        o->addComponent<ClickArea>()->size = {4, 4};
        marks.push_back(o);
    }
    for (Size s : screens) {
        setScreenSize(engine, {s.w, s.h});
        engine.frame(1.0f / 60);
        for (std::size_t i = 0; i < marks.size(); i++) {
            auto p = engine.screenPointOf(*marks[i]);
            ASSERT_TRUE(p);
            Vec2 expected = engine.screen().fromReference(corners[i]);
            EXPECT_NEAR(p->x, expected.x, 0.01f) << s.w << "x" << s.h << " corner " << i;
            EXPECT_NEAR(p->y, expected.y, 0.01f) << s.w << "x" << s.h << " corner " << i;
        }
        // And a tap there hits the mark.
        ClickCounter* c = marks[5]->getComponent<ClickCounter>();
        if (!c) c = marks[5]->addComponent<ClickCounter>();
        int before = c->clicks;
        tap(engine.screen().fromReference(corners[5]));
        EXPECT_EQ(c->clicks, before + 1) << s.w << "x" << s.h;
    }
}

TEST_F(UiTest, InterfaceTreesAreDrawnOnlyByTheirRootsCamera) {
    // The world camera sees every layer and zooms in twice; if it drew the interface, the
    // widget would also show at twice its distance from the centre.
    world->size = 284;
    world->depth = 30;
    world->clear = false;
    SceneObject* red = widget("Red", {100, 0});
    addSprite(red, "white", {20, 20})->color = Color::fromBytes(255, 0, 0);
    // A second interface above: its green widget covers the red one. Drawn by both cameras,
    // red (the higher widget depth) would come back on top.
    red->getComponent<Sprite>()->depth = 5;
    SceneObject* front = makeCanvas("Front", 20);
    addSprite(widget("Green", {100, 0}, front), "white", {20, 20})->color = Color::fromBytes(0, 255, 0);
    engine.frame(1.0f / 60);
    FramePixels f;
    std::string error;
    ASSERT_TRUE(renderer->readFrame(f, error)) << error;
    EXPECT_EQ(f.at(420, 568), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(f.at(520, 568), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));  // no camera clears: black
}

TEST_F(UiTest, APanelTakesTheTapOnlyWhenItTakesClicks) {
    for (bool takesClicks : {true, false}) {
        SCOPED_TRACE(takesClicks);
        SceneObject* o = widget("Dimmer", {0, 0});
        Panel* panel = o->addComponent<Panel>();
        panel->width = 300;
        panel->height = 200;
        panel->takesClicks = takesClicks;
        ClickCounter* clicks = o->addComponent<ClickCounter>();
        engine.input().press(screenOf({140, -90}));  // near a corner
        engine.frame(1.0f / 60);
        EXPECT_EQ(probe->taken, takesClicks);
        engine.input().release(screenOf({140, -90}));
        engine.frame(1.0f / 60);
        EXPECT_EQ(clicks->clicks, takesClicks ? 1 : 0);
        o->destroy();
        engine.frame(1.0f / 60);
    }
}

// Each engine brings its own renderer; the panels' texture of the first must not be used by the second.
TEST(PanelTest, FillsItsRectangleWithItsColourUnderEachRenderer) {
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        eng::test::TestEngine engine;
        setScreenSize(engine, {200, 200});
        std::string error;
        auto renderer = RenderModule::headless(engine, error);
        ASSERT_TRUE(renderer) << error;
        engine.addModule(renderer);
        Camera* camera = engine.createObject("Camera")->addComponent<Camera>();
        camera->size = 100;  // one unit per pixel, the world's origin at (100, 100)
        camera->background = Color::fromBytes(10, 20, 30);
        SceneObject* o = engine.createObject("Panel");
        o->setLocalPosition({10, 20, 0});
        Panel* panel = o->addComponent<Panel>();
        panel->width = 60;
        panel->height = 30;
        panel->pivot = {0, 0};
        panel->color = Color::fromBytes(210, 100, 50, 128);
        engine.frame(1.0f / 60);
        FramePixels f;
        ASSERT_TRUE(renderer->readFrame(f, error)) << error;
        // x 110..170, y 50..80 on screen; half the panel's colour over the background.
        for (auto [x, y] : {std::pair{112, 52}, {168, 78}, {140, 65}}) {
            auto px = f.at(x, y);
            EXPECT_NEAR(px[0], 110, 2) << x << "," << y;
            EXPECT_NEAR(px[1], 60, 2) << x << "," << y;
            EXPECT_NEAR(px[2], 40, 2) << x << "," << y;
        }
        for (auto [x, y] : {std::pair{108, 65}, {172, 65}, {140, 48}, {140, 82}})
            EXPECT_EQ(f.at(x, y), (std::array<std::uint8_t, 4>{10, 20, 30, 255})) << x << "," << y;
    }
}

TEST_F(UiTest, LabelsDrawJapaneseAndEnglishAtThePixelScale) {
    if (!test::fontAvailable()) GTEST_SKIP() << "no CJK font installed (fonts-noto-cjk) and ST_FONT unset";
    world->background = Color::fromBytes(255, 255, 255);
    SceneObject* o = widget("Text", {0, 0});
    Label* label = o->addComponent<Label>();
    label->fontSize = 60;
    label->color = Color::fromBytes(0, 0, 0);
    for (const char* text : {"こんにちは", "Hello", "你好 / 안녕"}) {
        label->text = text;
        setScreenSize(engine, {640, 1136});
        engine.frame(1.0f / 60);
        Vec2 size = label->size();
        EXPECT_GT(size.x, 60) << text;
        EXPECT_GT(size.y, 50) << text;
        FramePixels f;
        std::string error;
        ASSERT_TRUE(renderer->readFrame(f, error)) << error;
        int dark = 0;
        for (int y = 0; y < f.height; y++)
            for (int x = 0; x < f.width; x++)
                if (f.at(x, y)[0] < 128) dark++;
        EXPECT_GT(dark, 300) << text;

        // Twice the pixels: drawn at twice the size in pixels, the same in units.
        setScreenSize(engine, {1280, 2272});
        engine.frame(1.0f / 60);
        EXPECT_NEAR(label->size().x, size.x, 2) << text;
        EXPECT_NEAR(label->size().y, size.y, 2) << text;
    }
    label->text = "one\ntwo";
    setScreenSize(engine, {640, 1136});
    engine.frame(1.0f / 60);
    float twoLines = label->size().y;
    label->text = "one";
    engine.frame(1.0f / 60);
    EXPECT_GT(twoLines, label->size().y * 1.6f);
}

TEST_F(UiTest, LabelsWrapAndAlignTheirLines) {
    if (!test::fontAvailable()) GTEST_SKIP() << "no CJK font installed (fonts-noto-cjk) and ST_FONT unset";
    world->background = Color::fromBytes(255, 255, 255);
    Label* label = widget("Text", {0, 0})->addComponent<Label>();
    label->fontSize = 40;
    label->color = Color::fromBytes(0, 0, 0);
    label->text = "one two three four five";
    engine.frame(1.0f / 60);
    Vec2 oneLine = label->size();
    label->maxWidth = 150;
    engine.frame(1.0f / 60);
    EXPECT_LE(label->size().x, 150.5f);
    EXPECT_GT(label->size().y, oneLine.y * 2.5f);

    // The short first line sits at the block's left or right edge.
    label->maxWidth = 0;
    label->text = "a\nmuch longer line";
    auto firstInkX = [&](TextAlignment a) {
        label->alignment = a;
        engine.frame(1.0f / 60);
        FramePixels f;
        std::string error;
        EXPECT_TRUE(renderer->readFrame(f, error)) << error;
        Vec2 half = label->size() * 0.5f;
        int top = static_cast<int>(568 - half.y), mid = 568;
        for (int x = 0; x < f.width; x++)
            for (int y = top; y < mid; y++)
                if (f.at(x, y)[0] < 128) return x - static_cast<int>(320 - half.x);
        return -1;
    };
    int left = firstInkX(TextAlignment::Left), right = firstInkX(TextAlignment::Right);
    EXPECT_GE(left, 0);
    EXPECT_LT(left, 10);
    EXPECT_GT(right, label->size().x - 40);
}

TEST(FontLibraryTest, AMissingFontIsReportedOnceAndGivesNoFont) {
    LogCapture log;
    FontLibrary fonts({"/nonexistent/font.ttc"});
    EXPECT_EQ(fonts.font(20, "ja"), nullptr);
    EXPECT_EQ(fonts.font(30, "en"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "no font for labels"), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "/nonexistent/font.ttc"));
}

TEST(FontLibraryTest, CollectionFacesFollowTheLanguage) {
    struct Case {
        const char* language;
        int face;
    } cases[] = {{"ja", 0}, {"en", 0}, {"ko", 1}, {"zh-Hans", 2}, {"zh-Hant", 3}};
    for (const Case& c : cases) EXPECT_EQ(FontLibrary::faceFor(c.language), c.face) << c.language;
}

class TweenerTest : public ::testing::Test {
protected:
    TweenerTest() {
        object = engine.createObject("Fading");
        sprite = object->addComponent<Sprite>();
        label = object->addComponent<Label>();
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); i++) engine.frame(1.0f / 60);
    }
    eng::test::TestEngine engine;
    SceneObject* object = nullptr;
    Sprite* sprite = nullptr;
    Label* label = nullptr;
};

TEST_F(TweenerTest, AlphaPlaysForwardAndBackOnEveryGraphic) {
    auto* t = object->addComponent<AlphaTweener>();
    t->from = 0.2f;
    t->to = 1;
    run(0.5f);
    EXPECT_NEAR(sprite->alpha(), 0.6f, 0.02f);
    EXPECT_NEAR(label->alpha(), 0.6f, 0.02f);
    run(0.6f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1);
    EXPECT_FALSE(t->enabled());  // a finished Once tweener stops
    t->playReverse();
    run(0.25f);
    EXPECT_NEAR(sprite->alpha(), 0.8f, 0.02f);
    t->playForward();  // from where it is
    run(0.1f);
    EXPECT_NEAR(sprite->alpha(), 0.88f, 0.02f);
    t->playReverse();
    run(2);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(label->alpha(), 0.2f);
    t->playForward();
    run(0.5f);
    t->resetToBeginning();
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.2f);
}

TEST_F(TweenerTest, StylesEaseDelayAndPause) {
    struct Case {
        const char* name;
        TweenStyle style;
        Ease ease;
        float delay;
        float seconds;
        float expected;  // scale x
    } cases[] = {
        {"once, half way", TweenStyle::Once, Ease::Linear, 0, 0.5f, 1.5f},
        {"once stays at the end", TweenStyle::Once, Ease::Linear, 0, 3, 2},
        {"loop starts over", TweenStyle::Loop, Ease::Linear, 0, 1.25f, 1.25f},
        {"ping-pong comes back", TweenStyle::PingPong, Ease::Linear, 0, 1.5f, 1.5f},
        {"ping-pong turns again", TweenStyle::PingPong, Ease::Linear, 0, 2.25f, 1.25f},
        {"eased", TweenStyle::Once, Ease::OutQuad, 0, 0.5f, 1.75f},
        {"still waiting", TweenStyle::Once, Ease::Linear, 0.5f, 0.4f, 1},
        {"after the delay", TweenStyle::Once, Ease::Linear, 0.5f, 1, 1.5f},
    };
    for (const Case& c : cases) {
        SceneObject* o = engine.createObject(c.name);
        auto* t = o->addComponent<ScaleTweener>();
        t->from = {1, 1, 1};
        t->to = {2, 2, 1};
        t->style = c.style;
        t->ease = c.ease;
        t->delay = c.delay;
        run(c.seconds);
        EXPECT_NEAR(o->localScale().x, c.expected, 0.02f) << c.name;
        o->destroy();
    }

    SceneObject* o = engine.createObject("Paused");
    auto* t = o->addComponent<ScaleTweener>();
    t->to = {3, 3, 1};
    t->style = TweenStyle::PingPong;
    run(0.5f);
    float before = o->localScale().x;
    engine.time().setTimeScale(0);
    run(1);
    EXPECT_FLOAT_EQ(o->localScale().x, before);
    engine.time().setTimeScale(1);
    run(0.25f);
    EXPECT_GT(o->localScale().x, before);
}

}  // namespace
}  // namespace eng
