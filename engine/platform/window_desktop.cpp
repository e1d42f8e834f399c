#include "engine/platform/window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#if defined(__unix__) && !defined(__ANDROID__)
#include <unistd.h>
#endif

namespace eng {

// SDL opens addresses on Unix desktops through xdg-open, started in the background: it reports
// success whether or not that program exists, so look for it first.
bool Window::canOpenUrls() {
#if defined(__unix__) && !defined(__ANDROID__)
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/xdg-open").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
#else
    return true;
#endif
}

void Window::pace(int targetFps) {
    double period = 1.0 / fpsOrDefault(targetFps);
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastFrame_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    // A present that waited for the display took about a period already. One that did not (no
    // vsync, a hidden window, a faster display, a driver that ignores it) came back early.
    if (elapsed < period * 0.9) SDL_Delay(static_cast<Uint32>((period - elapsed) * 1000.0));
}

}  // namespace eng
