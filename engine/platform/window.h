#pragma once

#include <cstdint>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace eng {

class Engine;
struct Vec2;

/// The game's desktop window. Each frame its events become the engine's input (mouse button 1
/// and one finger as the pointer, keys by lower-case name), app pause when it is minimised,
/// loses focus or goes to the background (and the way back), and the screen's drawable size.
/// F11 or Alt+Enter toggle desktop fullscreen. What differs in a browser (opening addresses,
/// pacing the frames) is in window_desktop.cpp and window_web.cpp.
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
    /// Lets the game open addresses (SDL_OpenURL).
    void attach(Engine& engine);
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
    void toggleFullscreen();
    bool paused() const { return paused_; }

private:
    /// Whether SDL_OpenURL can reach an opener on this machine.
    static bool canOpenUrls();
    static int fpsOrDefault(int fps) { return fps > 0 ? fps : 60; }
    void handle(const SDL_Event& event, Engine& engine);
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
};

}  // namespace eng
