#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace eng {

class Engine;
struct Vec2;

/// The game's desktop window. Each frame its events become the engine's input (mouse button 1
/// and one finger as the pointer, keys by lower-case name), app pause when it is minimised,
/// loses focus or goes to the background (and the way back), and the screen's drawable size.
/// F11 and Alt+Enter both become the key "f11", on which the runner toggles desktop fullscreen. What differs
/// in a browser (opening addresses, pacing the frames) is in window_desktop.cpp and window_web.cpp.
class Window {
public:
    static constexpr int kDefaultWidth = 450;
    static constexpr int kDefaultHeight = 800;

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// A resizable, high-DPI aware window of this many points, titled "StackTumble".
    bool open(int width, int height, std::string& error);
    SDL_Window* sdl() const { return window_; }
    /// Lets the game open addresses (SDL_OpenURL; PlatformInfo::openUrlThen through startOpening).
    void attach(Engine& engine);
    /// Starts opening `url` and tells `done` whether it opened (PlatformInfo::openUrlThen): on a
    /// Unix desktop xdg-open runs and pumpEvents hears its exit (0: opened) or, after
    /// kOpenerWaitSeconds still running, takes it as opened; elsewhere SDL_OpenURL's answer, at once.
    void startOpening(const std::string& url, std::function<void(bool)> done);
    /// How long an opener may run before it counts as having opened the page.
    static constexpr double kOpenerWaitSeconds = 3;
    /// Shows `text` in a message box of its own titled "StackTumble" and waits until the player closes
    /// it: for what stops a start before the window opens. False when there is nothing to show it on.
    static bool showMessage(const std::string& text);

    /// Handles the waiting events, then sets the screen size (updateScreen); false once the
    /// player has closed the window. Works on the event queue alone before open() (tests push
    /// events).
    bool pumpEvents(Engine& engine);
    /// Sets the engine's screen to the drawable size of the window's renderer (pixels, high-DPI),
    /// through setScreenSize; nothing while the window has no renderer. The runner calls it once
    /// the renderer is made, pumpEvents after each batch of events.
    void updateScreen(Engine& engine);
    /// Real seconds since the previous call (the first call: one frame at `targetFps`).
    float frameSeconds(int targetFps);
    /// Waits for the rest of the frame when presenting did not wait for the display (not in a
    /// browser, whose frames come when the display wants them).
    void pace(int targetFps);
    /// Switches desktop full screen on or off and fits the drawing to the window it leaves behind
    /// (see window.cpp), then sets the screen size.
    void toggleFullscreen(Engine& engine);
    bool paused() const { return paused_; }

private:
    /// Whether SDL_OpenURL can reach an opener on this machine.
    static bool canOpenUrls();
    static int fpsOrDefault(int fps) { return fps > 0 ? fps : 60; }
    void handle(const SDL_Event& event, Engine& engine);
    /// Moves and sizes the window over its display before full screen (`entering`), and back after
    /// it, where SDL's request alone may not do it (window_desktop.cpp).
    void placeForFullscreen(bool entering);
    /// Answers the openers that ended or waited long enough (window_desktop.cpp).
    void pollOpeners();

    struct Opener {
        int pid = 0;
        std::uint64_t startedMs = 0;
        std::function<void(bool)> done;  // empty once answered; the process is still reaped
    };
    std::vector<Opener> openers_;
    Vec2 toPixels(float x, float y) const;
    Vec2 fingerPixels(float x, float y, Engine& engine) const;

    SDL_Window* window_ = nullptr;
    bool closed_ = false;
    bool minimised_ = false;
    bool focused_ = true;
    bool background_ = false;
    bool paused_ = false;
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
    std::uint64_t lastFrame_ = 0;
    // Where the window was before full screen, in points.
    int windowedX_ = 0;
    int windowedY_ = 0;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
};

}  // namespace eng
