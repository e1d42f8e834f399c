#include "engine/platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/platform/screen_size.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"
#include "tests/support/engine_runner.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_components.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

// Runs the engine's runner on the demonstration scenes (DemoContent); its output goes to a log file in
// `dir` for failure messages. In sanitizer builds, leaks of the desktop's own libraries are not ours to
// report.
int runDemo(const test::TempDir& dir, const std::string& args) {
    std::string cmd = std::string("LSAN_OPTIONS=suppressions='") + ST_LSAN_SUPPRESSIONS + "' '" +
                      ST_ENGINE_RUNNER + "' --data-dir '" + (dir / "data").string() + "' " + args;
    for (const auto& a : test::DemoContent(dir).args({})) cmd += " '" + a + "'";
    cmd += " > '" + (dir / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The demonstration button on the reference screen (origin top left): 240 x 88 around (320, 988).
SDL_Rect buttonRegion(int width, int height) {
    Screen s{width, height};
    Vec2 a = s.fromReference({215, 950}), b = s.fromReference({425, 1026});  // a little inside
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
            static_cast<int>(b.y - a.y)};
}

double meanChannel(const test::Picture& p, SDL_Rect r, int channel) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++) sum += p.at(x, y)[channel];
    return sum / (r.w * r.h);
}

double meanDifference(const test::Picture& a, const test::Picture& b, SDL_Rect r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++)
            for (int c = 0; c < 3; c++) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    return sum / (r.w * r.h * 3.0);
}

class DisplayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "DISPLAY is not set; run the tests under xvfb-run to test the window";
    }

    // The demo scene, loaded in `engine` drawn in a 360 x 640 window; `after` are added after the
    // window's renderer. Null (with the failure reported) when something does not start.
    std::shared_ptr<RenderModule> basicsInWindow(Window& window, Engine& engine,
                                                 std::vector<std::shared_ptr<RenderModule>> after = {}) {
        std::string error;
        if (!window.open(360, 640, error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        eng::Resources::of(engine).setRoots(test::DemoContent(demoDir_).roots());
        engine.addModule(std::make_shared<UiModule>());
        auto renderer = RenderModule::forWindow(engine, window.sdl(), error);
        if (!renderer) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        window.updateScreen(engine);  // as the runner does once the renderer is made
        engine.addModule(renderer);
        for (auto& r : after) engine.addModule(r);
        std::string loaded = loadBuildList(engine);
        if (loaded.empty()) loaded = engine.loadSceneNow("Basics");
        if (!loaded.empty()) {
            ADD_FAILURE() << loaded;
            return nullptr;
        }
        return renderer;
    }

    test::TempDir demoDir_;
};

TEST_F(DisplayWindowTest, ScreenshotsShowTheSceneAndTheTappedButton) {
    test::TempDir dir;
    auto first = dir / "first.png", second = dir / "second.png";
    dir.write("s.txt", "wait 10\nscreenshot " + first.string() +
                           "\ntap-object Canvas/Button\nwait 3\nscreenshot " + second.string() + "\nquit\n");
    ASSERT_EQ(runDemo(dir, "--scene Basics --script '" + (dir / "s.txt").string() + "'"), 0)
        << readText(dir / "out.txt");
    test::Picture a, b;
    ASSERT_TRUE(test::readPng(first, a));
    ASSERT_TRUE(test::readPng(second, b));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.width, Window::kDefaultWidth);
    EXPECT_EQ(a.height, Window::kDefaultHeight);

    std::set<std::uint32_t> colours;
    for (int y = 0; y < a.height; y += 4)
        for (int x = 0; x < a.width; x += 4) {
            auto c = a.at(x, y);
            colours.insert(c[0] << 16 | c[1] << 8 | c[2]);
        }
    EXPECT_GT(colours.size(), 10u) << "the first frame looks blank";

    SDL_Rect button = buttonRegion(a.width, a.height);
    EXPECT_GT(meanDifference(a, b, button), 20) << "the tap did not change the button";
    // The tapped colour takes green out of the blue button (a hover picture would add some).
    EXPECT_LT(meanChannel(b, button, 1), meanChannel(a, button, 1) - 20);
    // The title does not move: what changed is the button, not the whole frame.
    Screen s{a.width, a.height};
    Vec2 t0 = s.fromReference({120, 95}), t1 = s.fromReference({520, 160});
    SDL_Rect title{int(t0.x), int(t0.y), int(t1.x - t0.x), int(t1.y - t0.y)};
    EXPECT_LT(meanDifference(a, b, title), 1);
}

TEST_F(DisplayWindowTest, AHeadlessScreenshotMatchesTheWindowsPictureOfTheSameFrame) {
    // One engine, drawn by a window and by an off-screen renderer that draws only when asked.
    Window window;
    eng::test::TestEngine engine;
    std::string error;
    auto offScreen = RenderModule::headless(engine, error);
    ASSERT_TRUE(offScreen) << error;
    auto onScreen = basicsInWindow(window, engine, {offScreen});
    ASSERT_TRUE(onScreen);
    for (int i = 0; i < 20; i++) engine.frame(1.0f / 60);
    EXPECT_EQ(offScreen->picturesDrawn(), 0);
    offScreen->requestPicture();
    engine.frame(1.0f / 60);

    test::TempDir dir;
    auto shown = dir / "window.png", headless = dir / "headless.png";
    ASSERT_TRUE(onScreen->screenshot(shown.string(), error)) << error;
    ASSERT_TRUE(offScreen->screenshot(headless.string(), error)) << error;
    EXPECT_EQ(offScreen->picturesDrawn(), 1);
    test::Picture a, b;
    ASSERT_TRUE(test::readPng(shown, a));
    ASSERT_TRUE(test::readPng(headless, b));
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    std::set<std::uint32_t> colours;
    int far = 0;
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++) {
            auto p = a.at(x, y), q = b.at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            for (int c = 0; c < 3; c++) far += std::abs(int(p[c]) - int(q[c])) > 48 ? 1 : 0;
        }
    EXPECT_GT(colours.size(), 10u) << "the window's picture looks blank";
    // Renderers filter edges and glyphs a little differently; the pictures agree everywhere else.
    EXPECT_LT(meanDifference(a, b, {0, 0, a.width, a.height}), 1.5);
    EXPECT_LT(far, a.width * a.height * 3 * 15 / 1000);
}

// The frame that asks for the picture does not wait for the PNG: it is written beside the frames and
// reported in a later one, a failure with its cause.
TEST_F(DisplayWindowTest, AWindowWritesAScreenshotBesideTheFramesAndReportsItLater) {
    Window window;
    eng::test::TestEngine engine;
    auto renderer = basicsInWindow(window, engine);
    ASSERT_TRUE(renderer);
    for (int i = 0; i < 5; i++) engine.frame(1.0f / 60);

    test::TempDir dir;
    struct Case {
        std::filesystem::path path;
        bool written;
    };
    for (const Case& c : {Case{dir / "shot.png", true}, Case{dir / "missing" / "shot.png", false}}) {
        SCOPED_TRACE(c.path.string());
        std::optional<std::string> reported;
        renderer->screenshotSoon(c.path.string(), [&](const std::string& e) { reported = e; });
        EXPECT_FALSE(reported) << "reported within the call";
        for (int i = 0; i < 600 && !reported; i++) engine.frame(1.0f / 60);
        ASSERT_TRUE(reported) << "never reported";
        if (!c.written) {
            EXPECT_NE(reported->find("cannot write"), std::string::npos) << *reported;
            continue;
        }
        EXPECT_EQ(*reported, "");
        test::Picture shot;
        ASSERT_TRUE(test::readPng(c.path, shot));
        EXPECT_EQ(shot.width, engine.screen().width);
        EXPECT_EQ(shot.height, engine.screen().height);
    }
}

TEST_F(DisplayWindowTest, AWindowReadsAScenesPicturesAsItLoads) {
    test::TempDir dir;
    test::writeTestAtlas(dir);
    dir.write("build.json", R"({"kind": "build", "scenes": ["Blocks"]})");
    dir.write("Scenes/Blocks.json", R"({"kind": "scene", "objects": [
        {"name": "Hidden", "active": false, "components": [{"type": "Sprite", "atlas": "Atlas/Test",
                                                            "spriteName": "white"}]}]})");
    Window window;
    std::string error;
    ASSERT_TRUE(window.open(200, 200, error)) << error;
    eng::test::TestEngine engine;
    eng::Resources::of(engine).setRoots({dir.path()});
    auto renderer = RenderModule::forWindow(engine, window.sdl(), error);
    ASSERT_TRUE(renderer) << error;
    window.updateScreen(engine);
    engine.addModule(renderer);
    ASSERT_EQ(loadBuildList(engine), "");
    auto atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Test");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->page(0).renderData, nullptr);
    ASSERT_EQ(engine.loadSceneNow("Blocks"), "");
    EXPECT_NE(atlas->page(0).renderData, nullptr) << "the scene's atlas was not read as it loaded";
}

// The player resizes the window: the screen takes the new drawable size, heard once, and the
// renderer draws at it; frames whose events change nothing are not heard.
TEST_F(DisplayWindowTest, AResizedWindowIsHeardOnceAndDrawnAtItsNewSize) {
    Window window;
    eng::test::TestEngine engine;
    auto renderer = basicsInWindow(window, engine);
    ASSERT_TRUE(renderer);
    std::vector<Screen> heard;
    engine.screenChanged().subscribe([&](const Screen& s) { heard.push_back(s); });
    for (int i = 0; i < 3; i++) {
        window.pumpEvents(engine);
        engine.frame(1.0f / 60);
    }
    EXPECT_TRUE(heard.empty()) << "heard a change the window did not make";
    const Screen opened = engine.screen();

    SDL_SetWindowSize(window.sdl(), 300, 500);
    // The display server answers in its own time.
    for (int i = 0; i < 200 && heard.empty(); i++) {
        SDL_Delay(5);
        window.pumpEvents(engine);
    }
    ASSERT_EQ(heard.size(), 1u);
    // Drawable pixels keep the ratio to points the window opened with.
    EXPECT_EQ(heard[0].width * 360, 300 * opened.width);
    EXPECT_EQ(heard[0].height * 640, 500 * opened.height);
    EXPECT_EQ(engine.screen().width, heard[0].width);
    EXPECT_EQ(engine.screen().height, heard[0].height);
    for (int i = 0; i < 3; i++) {
        window.pumpEvents(engine);
        engine.frame(1.0f / 60);
    }
    EXPECT_EQ(heard.size(), 1u);
    FramePixels frame;
    std::string error;
    ASSERT_TRUE(renderer->readFrame(frame, error)) << error;
    EXPECT_EQ(frame.width, heard[0].width);
    EXPECT_EQ(frame.height, heard[0].height);
}

TEST_F(DisplayWindowTest, FramesEndAWindowRun) {
    test::TempDir dir;
    EXPECT_EQ(runDemo(dir, "--scene Basics --frames 3 --screen 200x300"), 0) << readText(dir / "out.txt");
}

// Events pushed onto SDL's queue, as the desktop would send them; no window needed.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        test::registerTestTypes(eng::ComponentRegistry::of(engine));
        engine.createObject("Listener")->addComponent<test::Recorder>()->label = "app";
        test::Recorder::journal().clear();
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event windowEvent(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        return e;
    }
    static SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    std::vector<std::string> pauses() const {
        std::vector<std::string> out;
        for (const auto& line : test::Recorder::journal())
            if (line.find("pause") != std::string::npos) out.push_back(line);
        return out;
    }

    eng::test::TestEngine engine;
    Window window;
};

TEST_F(WindowEventsTest, PauseAndResumeAreRaisedOnceEach) {
    using V = std::vector<std::string>;
    // Minimising also takes the focus away; restoring brings both back.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window.pumpEvents(engine));
    EXPECT_EQ(pauses(), (V{"app.pause(true)"}));
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(window.pumpEvents(engine));
    EXPECT_EQ(pauses().size(), 1u) << "still without focus";
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window.pumpEvents(engine);
    EXPECT_EQ(pauses(), (V{"app.pause(true)", "app.pause(false)"}));

    SDL_Event background{}, foreground{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    push(background);
    window.pumpEvents(engine);
    push(foreground);
    window.pumpEvents(engine);
    EXPECT_EQ(pauses(), (V{"app.pause(true)", "app.pause(false)", "app.pause(true)", "app.pause(false)"}));
}

TEST_F(WindowEventsTest, KeysMouseAndOneFingerBecomeInput) {
    Input& in = engine.input();
    push(keyDown(SDLK_SPACE));
    push(keyDown(SDLK_m));
    push(keyDown(SDLK_ESCAPE));
    push(keyDown(SDLK_RETURN, KMOD_LALT));  // F11's twin: the runner toggles fullscreen on "f11"
    window.pumpEvents(engine);
    for (const char* key : {"space", "m", "escape", "f11"}) EXPECT_TRUE(in.keyPressedThisFrame(key)) << key;
    EXPECT_FALSE(in.keyPressedThisFrame("return"));
    EXPECT_TRUE(in.fullscreenRequested());
    in.endFrame();

    // What asks to go back, pause or switch full screen, and what does not.
    struct KeyCase {
        SDL_Keycode key;
        Uint16 mod;
        bool back, pause, fullscreen;
    };
    const KeyCase keys[] = {
        {SDLK_ESCAPE, 0, true, false, false},  {SDLK_BACKSPACE, 0, true, false, false},
        {SDLK_AC_BACK, 0, true, false, false}, {SDLK_p, 0, false, true, false},
        {SDLK_F11, 0, false, false, true},     {SDLK_RETURN, KMOD_RALT, false, false, true},
        {SDLK_RETURN, 0, false, false, false}, {SDLK_DELETE, 0, false, false, false},
        {SDLK_o, 0, false, false, false},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(SDL_GetKeyName(k.key));
        push(keyDown(k.key, k.mod));
        window.pumpEvents(engine);
        EXPECT_EQ(in.backRequested(), k.back);
        EXPECT_EQ(in.pauseRequested(), k.pause);
        EXPECT_EQ(in.fullscreenRequested(), k.fullscreen);
        in.endFrame();
    }

    push(mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    window.pumpEvents(engine);
    EXPECT_TRUE(in.pressedThisFrame());
    EXPECT_EQ(in.pointerPosition(), (Vec2{30, 40}));
    in.endFrame();
    push(mouse(SDL_MOUSEBUTTONUP, 31, 41));
    window.pumpEvents(engine);
    EXPECT_TRUE(in.releasedThisFrame());
    EXPECT_FALSE(in.held());
    in.endFrame();

    // A touch also arrives as a mouse event; only the finger counts, and only the first finger.
    setScreenSize(engine, {400, 800});
    push(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    push(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
    push(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    window.pumpEvents(engine);
    EXPECT_TRUE(in.pressedThisFrame());
    EXPECT_EQ(in.pointerPosition(), (Vec2{200, 200}));
    EXPECT_FALSE(in.hovering());
    in.endFrame();
    push(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    window.pumpEvents(engine);
    EXPECT_FALSE(in.releasedThisFrame());
    push(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
    window.pumpEvents(engine);
    EXPECT_TRUE(in.releasedThisFrame());
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 400}));
}

TEST_F(WindowEventsTest, ClosingEndsTheRun) {
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(window.pumpEvents(engine));
    EXPECT_TRUE(pauses().empty());
}

TEST(WindowOpenerTest, AnAddressCountsAsOpenedOnlyWhenTheDesktopHasAnOpener) {
    // SDL starts xdg-open in the background and reports success even when there is none, so a
    // share without a browser used to look opened.
    test::TempDir dir;
    std::filesystem::create_directories(dir / "empty");
    std::filesystem::create_directories(dir / "opener");
    dir.write("opener/xdg-open", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(dir / "opener/xdg-open", std::filesystem::perms::owner_all);
    const char* before = std::getenv("PATH");
    std::string saved = before ? before : "";
    struct Case {
        const char* name;
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {"no opener on the path", (dir / "empty").string(), false},
        {"an opener after an empty entry", ":" + (dir / "empty").string() + ":" + (dir / "opener").string(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("PATH", c.path.c_str(), 1);
        eng::test::TestEngine engine;
        Window window;
        window.attach(engine);
        EXPECT_EQ(engine.platform().tryOpenUrl("https://example.com/"), c.opens);
        EXPECT_TRUE(engine.platform().copyText) << "a window run has a clipboard";
    }
    setenv("PATH", saved.c_str(), 1);
}

// The game hears the opener's exit: a browser that would not start is not reported as opened.
TEST(WindowOpenerTest, TheAnswerIsTheOpenersExitAndTheAddressReachesItWhole) {
    test::TempDir dir;
    const char* before = std::getenv("PATH");
    std::string saved = before ? before : "";
    const std::string address = "https://example.com/?text=a b;$(touch x)&c='d'";
    struct Case {
        const char* name;
        const char* exitCode;  // of the opener; null: no opener on the path
        bool opened;
    };
    const Case cases[] = {
        {"no opener", nullptr, false},
        {"a browser started", "0", true},
        {"no browser would start", "3", false},
        {"the opener failed", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path bin = dir / c.name;
        std::filesystem::create_directories(bin);
        if (c.exitCode) {
            dir.write(std::string(c.name) + "/xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" +
                                                             (bin / "got").string() + "'\nexit " +
                                                             c.exitCode + "\n");
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        setenv("PATH", bin.c_str(), 1);
        eng::test::TestEngine engine;
        Window window;
        window.attach(engine);
        std::vector<bool> answers;
        engine.platform().tryOpenUrlThen(address, [&](bool opened) { answers.push_back(opened); });
        // A few seconds at most: the fake opener exits at once.
        for (int i = 0; i < 500 && answers.empty(); i++) {
            window.pumpEvents(engine);
            if (answers.empty()) SDL_Delay(10);
        }
        setenv("PATH", saved.c_str(), 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.opened);
        if (c.exitCode) {
            EXPECT_EQ(readText(bin / "got"), "1|" + address);
        }
        window.pumpEvents(engine);
        EXPECT_EQ(answers.size(), 1u) << "answered once";
    }
    EXPECT_FALSE(std::filesystem::exists("x"));
}

}  // namespace
}  // namespace eng
