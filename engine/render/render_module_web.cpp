#include "engine/render/render_module.h"

#include <functional>
#include <string>

namespace eng {

// A browser build has no threads: the picture is written in the frame that asks for it.
void RenderModule::screenshotSoon(const std::string& path,
                                  std::function<void(const std::string& error)> done) {
    std::string error;
    screenshot(path, error);
    if (done) done(error);
}

// Nothing is ever written beside the frames.
void RenderModule::finishWrites(bool wait) { (void)wait; }

}  // namespace eng
