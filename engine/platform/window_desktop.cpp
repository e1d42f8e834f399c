#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#if defined(__unix__) && !defined(__ANDROID__)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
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

#if defined(__unix__) && !defined(__ANDROID__)
// SDL_OpenURL leaves xdg-open in the background and never hears whether a browser started, so the
// share notice could not tell the truth; here the game waits for its exit, a frame at a time.
void Window::startOpening(const std::string& url, std::function<void(bool)> done) {
    if (!canOpenUrls()) {
        done(false);
        return;
    }
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        done(false);
        return;
    }
    openers_.push_back({static_cast<int>(pid), SDL_GetTicks64(), std::move(done)});
}

void Window::pollOpeners() {
    // Answered after the walk: an answer may start another opener.
    std::vector<std::pair<std::function<void(bool)>, bool>> answers;
    const std::uint64_t now = SDL_GetTicks64();
    for (auto it = openers_.begin(); it != openers_.end();) {
        int status = 0;
        pid_t ended = waitpid(static_cast<pid_t>(it->pid), &status, WNOHANG);
        if (ended != 0) {
            // -1: reaped elsewhere; what became of it is unknown, and a browser may well be up.
            bool opened = ended < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
            if (it->done) answers.emplace_back(std::move(it->done), opened);
            it = openers_.erase(it);
            continue;
        }
        // A browser started in the foreground keeps the opener running for as long as it is open.
        if (it->done && now - it->startedMs >= static_cast<std::uint64_t>(kOpenerWaitSeconds * 1000))
            answers.emplace_back(std::exchange(it->done, nullptr), true);
        ++it;
    }
    for (auto& [done, opened] : answers) done(opened);
}
#else
void Window::startOpening(const std::string& url, std::function<void(bool)> done) {
    done(SDL_OpenURL(url.c_str()) == 0);
}

void Window::pollOpeners() {}
#endif

// Without a window manager nobody carries out SDL's full-screen request: the window keeps its size
// while SDL believes it covers the display, and the picture is drawn zoomed into a corner, after
// switching back too. So the window is also moved and sized by hand, which an X server does by
// itself; a window manager then makes it full screen as well.
void Window::placeForFullscreen(bool entering) {
    if (entering) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
        return;
    }
    SDL_SetWindowBordered(window_, SDL_TRUE);
    if (windowedWidth_ <= 0 || windowedHeight_ <= 0) return;
    SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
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
