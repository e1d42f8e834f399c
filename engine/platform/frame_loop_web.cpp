#include "engine/platform/frame_loop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/platform/app.h"
#include "engine/platform/snapshot.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/pref_transfer.h"
#include "engine/render/drawable.h"
#include "engine/ui/ui_module.h"

namespace eng {
namespace {

// The page's side lives in web/shell.js (Module.st*).
EM_JS(void, stJsSyncFiles, (double replaced), { Module.stSyncFiles(replaced); });
EM_JS(void, stJsState, (const char* state, const char* error),
      { Module.stState(UTF8ToString(state), UTF8ToString(error)); });
// Registered after the window, so the window's own listener has queued its event when this runs.
EM_JS(void, stJsWatchVisibility, (), {
    document.addEventListener(
        "visibilitychange", function() { _st_web_pump(); });
});
EM_JS(int, stJsFrameTimer, (), { return Module.stFrameTimer | 0; });
// The page shows its loading cover until the game has drawn once.
EM_JS(void, stJsFirstFrame, (), { Module.stFirstFrame(); });
// True once the page's second data package is in the file system; asking shows its progress.
EM_JS(int, stJsContentArrived, (), { return Module.stContentArrived ? Module.stContentArrived() | 0 : 1; });

struct Page {
    Engine* engine = nullptr;
    const GameHooks* hooks = nullptr;
    SDL_Window* window = nullptr;
    std::function<void()> pumpEvents;
    std::uint64_t replacedSeen = 0;
    bool paused = false;
    std::string answer;  // what the last call returned, kept until the next
};

Page& page() {
    static Page p;
    return p;
}

const char* answer(const nlohmann::json& value) {
    page().answer = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page().answer.c_str();
}

// Page (CSS) pixels per drawn pixel: the window is sized in the first, the game draws in the second.
double cssPerPixel() {
    int width = 0, height = 0;
    if (page().window) SDL_GetWindowSize(page().window, &width, &height);
    const int drawn = page().engine ? page().engine->screen().width : 0;
    return width > 0 && drawn > 0 ? static_cast<double>(width) / drawn : 1.0;
}

void reportWebState(const std::string& state, const std::string& error = {}) {
    stJsState(state.c_str(), error.c_str());
}

struct Frames {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool timingSet = false;
    bool drawn = false;
};

void runOne(void* arg) {
    auto* frames = static_cast<Frames*>(arg);
    if (!frames->timingSet) {
        frames->timingSet = true;
        // Headless browsers advance animation frames only a few times in virtual time; a timer keeps
        // tests at 60 frames a second.
        if (int ms = stJsFrameTimer(); ms > 0) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, ms);
    }
    if (frames->frame()) {
        if (!std::exchange(frames->drawn, true)) stJsFirstFrame();
        return;
    }
    emscripten_cancel_main_loop();
    frames->finish();
    page().engine = nullptr;
    reportWebState("ended");
}

}  // namespace

int runFrames(std::function<bool()> frame, std::function<int()> finish) {
    // Lives as long as the page.
    auto* frames = new Frames{std::move(frame), std::move(finish)};
    reportWebState("running");
    emscripten_set_main_loop_arg(runOne, frames, 0, 1);
    return 0;
}

void attachWebPage(Engine& engine, const GameHooks& hooks, SDL_Window* window,
                   std::function<void()> pumpEvents) {
    page().engine = &engine;
    page().window = window;
    page().pumpEvents = std::move(pumpEvents);
    page().hooks = &hooks;
    stJsWatchVisibility();
    page().replacedSeen = filesReplaced();
    engine.appPaused().subscribe([](bool paused) { page().paused = paused; });
}

bool contentArrived() { return stJsContentArrived() != 0; }

void afterWebFrame() {
    std::uint64_t replaced = filesReplaced();
    if (replaced == page().replacedSeen) return;
    page().replacedSeen = replaced;
    stJsSyncFiles(static_cast<double>(replaced));
}

}  // namespace eng

// What the page (and the browser test) asks a running game; each returns JSON.
extern "C" {

// A hidden page gets no frames: the game hears of it now, pauses and saves, and the saves are
// copied to the browser's storage while the page may still be closed.
EMSCRIPTEN_KEEPALIVE void st_web_pump() {
    if (!eng::page().engine || !eng::page().pumpEvents) return;
    eng::page().pumpEvents();
    eng::afterWebFrame();
}

EMSCRIPTEN_KEEPALIVE const char* st_web_status() {
    eng::Engine* engine = eng::page().engine;
    if (!engine) return eng::answer(nullptr);
    nlohmann::json scenes = nlohmann::json::array();
    for (eng::Scene* s : engine->loadedScenes()) scenes.push_back(s->name());
    return eng::answer({{"scene", engine->activeScene() ? engine->activeScene()->name() : ""},
                        {"scenes", scenes},
                        {"frame", engine->time().frameCount()},
                        {"saves", eng::filesReplaced()},
                        {"paused", eng::page().paused},
                        {"unsaved", eng::PrefStore::of(*engine).hasUnsavedChanges()}});
}

// Where `name` is shown, in CSS pixels of the canvas.
EMSCRIPTEN_KEEPALIVE const char* st_web_locate(const char* name) {
    eng::Engine* engine = eng::page().engine;
    eng::SceneObject* object = engine && name ? engine->find(name) : nullptr;
    auto point = object && object->activeInHierarchy() ? engine->screenPointOf(*object) : std::nullopt;
    if (!point) return eng::answer(nullptr);
    const double scale = eng::cssPerPixel();
    return eng::answer({{"x", point->x * scale}, {"y", point->y * scale}});
}

// What a press at this point of the canvas (CSS pixels) would reach.
EMSCRIPTEN_KEEPALIVE const char* st_web_under(double x, double y) {
    eng::Engine* engine = eng::page().engine;
    if (!engine) return eng::answer(nullptr);
    const double scale = 1.0 / eng::cssPerPixel();
    eng::Drawable* under =
        eng::UiModule::hitTest(*engine, {static_cast<float>(x * scale), static_cast<float>(y * scale)});
    return eng::answer(under ? nlohmann::json(under->object().path()) : nlohmann::json(nullptr));
}

EMSCRIPTEN_KEEPALIVE const char* st_web_prefs() {
    eng::Engine* engine = eng::page().engine;
    if (!engine) return eng::answer(nullptr);
    eng::PrefStore& store = eng::PrefStore::of(*engine);
    nlohmann::json dump = eng::dumpPrefs(store);
    eng::addDecodedValues(dump, store, eng::page().hooks->decodePref);
    return eng::answer(dump);
}

EMSCRIPTEN_KEEPALIVE const char* st_web_snapshot() {
    eng::Engine* engine = eng::page().engine;
    return eng::answer(engine ? eng::takeSnapshot(*engine) : nlohmann::json(nullptr));
}
}
