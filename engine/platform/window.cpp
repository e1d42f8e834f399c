/*
 * Turns SDL's events into the engine's input, pause state and screen size. Each pump drains the
 * event queue: pointer and key events reach the input at once, while closing, minimising, focus
 * and background changes only set flags, which are folded into one paused state after the drain.
 * Pointer positions are converted to the renderer's pixels, the unit the engine's screen is
 * measured in. Before a window is opened the pump still handles events, but coordinates pass
 * through unscaled and the screen size is left alone.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/screen_size.h"

namespace eng {
namespace {

// SDL gives an empty name for a key it does not know, and the caller drops it. Names come out in
// lower case: SDL's "F11" becomes "f11".
std::string keyName(SDL_Keycode key) {
    // SDL calls the phone's back key "AC Back"; scripts and Input::kBackKeys call it "back".
    if (key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    // The byte is taken as unsigned because tolower is undefined for negative values, and a name
    // may hold bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

}  // namespace

Window::~Window() {
    // SDL's video stays up until the process ends, right after: quitting it unloads the X11
    // libraries, whose never-freed allocations then read as leaks in sanitizer runs.
    if (window_) SDL_DestroyWindow(window_);
}

// On failure `window_` stays null, which the other methods check for, and `error` holds the text
// to show.
bool Window::open(int width, int height, std::string& error) {
    // The click that gives the window focus also reaches the game as a press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A full-screen window stays up when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                " (run with --headless without a display)";
        return false;
    }
    window_ = SDL_CreateWindow("StackTumble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    return true;
}

void Window::attach(Engine& engine) {
    // The address goes to the desktop's opener as data; no shell sees it.
    engine.platform().openUrl = [](const std::string& url) {
        return canOpenUrls() && SDL_OpenURL(url.c_str()) == 0;
    };
    // The callback keeps a bare pointer to this window, so the window must outlive any call made
    // through it.
    engine.platform().openUrlThen = [this](const std::string& url, std::function<void(bool)> done) {
        startOpening(url, std::move(done));
    };
    engine.platform().copyText = [](const std::string& text) {
        return SDL_SetClipboardText(text.c_str()) == 0;
    };
}

bool Window::showMessage(const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "StackTumble", text.c_str(), nullptr) == 0;
}

// Mouse events come in window points, the renderer draws in pixels. In a window 450 points wide
// with 900 pixels of output, x = 100 becomes 100 * 900 / 450 = 200. Without a renderer or a usable
// size the position is returned as it came.
Vec2 Window::toPixels(float x, float y) const {
    if (!window_) return {x, y};
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Renderer* r = SDL_GetRenderer(window_);
    if (!r || SDL_GetRendererOutputSize(r, &pw, &ph) != 0 || ww <= 0 || wh <= 0) return {x, y};
    return {x * pw / ww, y * ph / wh};
}

void Window::toggleFullscreen(Engine& engine) {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Records the windowed place and size, so it has to run before SDL changes them.
    if (!full) placeForFullscreen(true);
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    // Runs after SDL was asked to leave full screen, so the recorded size and position are the
    // last ones applied.
    if (full) placeForFullscreen(false);
    updateScreen(engine);
}

void Window::handle(const SDL_Event& e, Engine& engine) {
    Input& input = engine.input();
    switch (e.type) {
        case SDL_QUIT: closed_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: background_ = true; break;
        case SDL_APP_DIDENTERFOREGROUND: background_ = false; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                case SDL_WINDOWEVENT_LEAVE: input.setHovering(false); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            // A held key counts as one press; its repeats are dropped.
            if (e.key.repeat) break;
            SDL_Keycode key = e.key.keysym.sym;
            bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
            // Alt+Enter is F11's twin: the runner switches on the key, whatever gave it.
            if (enter && (e.key.keysym.mod & KMOD_ALT)) key = SDLK_F11;
            if (std::string name = keyName(key); !name.empty()) input.pressKey(name);
            break;
        }
        // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; the finger events count.
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.move(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            input.setHovering(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The left button alone acts as the pointer, for presses and releases alike.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.press(p);
            else
                input.release(p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // One finger plays; others are ignored until it lifts.
            if (e.type == SDL_FINGERDOWN && fingerDown_) break;
            // With fingers A and B down, only A is followed. Once A lifts, B's moves and lift are
            // still dropped, as no finger is tracked until a new touch begins.
            if (e.type != SDL_FINGERDOWN && (!fingerDown_ || e.tfinger.fingerId != finger_)) break;
            Vec2 p = fingerPixels(e.tfinger.x, e.tfinger.y, engine);
            // A finger does not hover; the next real mouse motion turns hovering on again.
            input.setHovering(false);
            if (e.type == SDL_FINGERDOWN) {
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                input.press(p);
            } else if (e.type == SDL_FINGERUP) {
                fingerDown_ = false;
                input.release(p);
            } else {
                input.move(p);
            }
            break;
        }
        default: break;
    }
}

// Relies on the engine's screen size being set already: at width 900, x = 0.5 gives 450.
Vec2 Window::fingerPixels(float x, float y, Engine& engine) const {
    // Fingers come in 0..1 of the window: scale to the drawable pixels.
    const Screen& s = engine.screen();
    return {x * s.width, y * s.height};
}

bool Window::pumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, engine);
    // The answers of finished openers are delivered from here, between the events and the pause
    // check.
    pollOpeners();
    updateScreen(engine);
    // Minimising also takes the focus: whatever the mix of events, one pause and one resume.
    bool paused = minimised_ || !focused_ || background_;
    // Broadcasts changes only. A restored window without focus stays paused until the focus
    // returns, and once the window is closed no pause or resume is sent.
    if (paused != paused_ && !closed_) {
        paused_ = paused;
        engine.broadcastAppPause(paused);
    }
    return !closed_;
}

// A failed query or an empty size leaves the engine's last screen size in place.
void Window::updateScreen(Engine& engine) {
    SDL_Renderer* r = window_ ? SDL_GetRenderer(window_) : nullptr;
    int w = 0, h = 0;
    if (r && SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0) setScreenSize(engine, {w, h});
}

// A zero `lastFrame_` marks the first call, which answers one nominal frame: 1/60 s when
// `targetFps` is zero or negative. The stored counter is also where the desktop's pace() measures
// the frame from, so call this once a frame, before pacing.
float Window::frameSeconds(int targetFps) {
    std::uint64_t now = SDL_GetPerformanceCounter();
    float seconds = lastFrame_ == 0 ? 1.0f / fpsOrDefault(targetFps)
                                    : static_cast<float>(static_cast<double>(now - lastFrame_) /
                                                         static_cast<double>(SDL_GetPerformanceFrequency()));
    lastFrame_ = now;
    return seconds;
}

}  // namespace eng
