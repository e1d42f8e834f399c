#pragma once

#include <functional>
#include <string>

#include "engine/core/platform_info.h"

struct SDL_Window;

namespace eng {

class Engine;
struct GameHooks;

/// Runs `frame` once a displayed frame until it returns false, then `finish`. On the desktop a plain
/// loop that returns after `finish`; in a browser the page's animation frames (or a 16 ms timer when
/// the page asks for one) call it and this never returns: the caller's locals stay in place.
void runFrames(const std::function<bool()>& frame, const std::function<void()>& finish);

/// The browser page's view of a running game (nothing on the desktop): the page's status, locate,
/// prefs and snapshot calls answer from `engine` (shown in `window`) until it ends. When the page is
/// hidden or shown, `pumpEvents` hands the window's events to the game at once: a hidden page gets
/// no frames, and the game saves when it pauses.
void attachWebPage(Engine& engine, const GameHooks& hooks, SDL_Window* window,
                   std::function<void()> pumpEvents);
/// After each frame: when a file in the data folder was replaced, the page copies the folder to the
/// browser's storage, so a reload finds the saves.
void afterWebFrame();

/// The browser's preferred language as a game language code; "" off the web.
std::string browserLanguage();

}  // namespace eng
