#pragma once

#include <functional>

// The frame loop and the page around it differ between the desktop and a browser: the build
// compiles frame_loop_desktop.cpp or frame_loop_web.cpp (the rule in CMakeLists.txt).

struct SDL_Window;

namespace eng {

class Engine;
struct GameHooks;

/// Runs `frame` once a displayed frame until it returns false, then `finish`, and returns what
/// `finish` returned. On the desktop a plain loop. In a browser the page's animation frames (or a
/// 16 ms timer when the page asks for one) call them and this returns 0 as soon as they are set
/// up, so what they use must outlive the caller; `finish`'s answer goes unused there.
int runFrames(std::function<bool()> frame, std::function<int()> finish);

/// The browser page's view of a running game (nothing on the desktop): the page's status, locate,
/// prefs and snapshot calls answer from `engine` (shown in `window`) until it ends. When the page is
/// hidden or shown, `pumpEvents` hands the window's events to the game at once: a hidden page gets
/// no frames, and the game saves when it pauses.
void attachWebPage(Engine& engine, const GameHooks& hooks, SDL_Window* window,
                   std::function<void()> pumpEvents);
/// Whether every content file is there. A browser fetches what the title does not read after it
/// starts, and a scene that needs more waits for it; the desktop has them all.
bool contentArrived();
/// After each frame: when a file in the data folder was replaced, the page copies the folder to the
/// browser's storage, so a reload finds the saves (nothing on the desktop).
void afterWebFrame();

}  // namespace eng
