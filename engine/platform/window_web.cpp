#include "engine/platform/window.h"

namespace eng {

// The browser opens addresses itself (a new tab).
bool Window::canOpenUrls() { return true; }

// The browser calls each frame when the display wants one; a delay here would only spin.
void Window::pace(int targetFps) { (void)targetFps; }

}  // namespace eng
