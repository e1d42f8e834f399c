/*
 * Blocks the caller until the game's last frame, passes on the exit answer, and stubs the page
 * functions.
 */
#include "engine/platform/frame_loop.h"

namespace eng {

int runFrames(std::function<bool()> frame, std::function<int()> finish) {
    while (frame()) {
    }
    return finish();
}

void attachWebPage(Engine&, const GameHooks&, SDL_Window*, std::function<void()>) {}
void afterWebFrame() {}
bool contentArrived() { return true; }

}  // namespace eng
