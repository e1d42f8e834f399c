/*
 * Stores the new screen before raising the event, so handlers already find the new size.
 */
#include "engine/platform/screen_size.h"

namespace eng {

void setScreenSize(Engine& engine, Screen screen) {
    if (screen.width == engine.screen_.width && screen.height == engine.screen_.height) return;
    engine.screen_ = screen;
    engine.screenChanged_.raise(engine.screen_);
}

}  // namespace eng
