#include "engine/platform/window.h"

#include <SDL.h>

namespace eng {

// The browser opens addresses itself (a new tab).
bool Window::canOpenUrls() { return true; }

// The page opens a new tab or it does not; there is nothing to wait for.
void Window::startOpening(const std::string& url, std::function<void(bool)> done) {
    done(SDL_OpenURL(url.c_str()) == 0);
}

void Window::pollOpeners() {}

// The page's canvas follows the browser's full screen by itself.
void Window::placeForFullscreen(bool entering) { (void)entering; }

// The browser calls each frame when the display wants one; a delay here would only spin.
void Window::pace(int targetFps) { (void)targetFps; }

}  // namespace eng
