#pragma once

#include "engine/core/engine.h"

namespace eng {

/// The one way to change the engine's screen: the window after each batch of its events, the
/// runner from --screen, and headless tools and tests that draw at a size of their own. Raises
/// Engine::screenChanged when the size differs from the one the screen has.
void setScreenSize(Engine& engine, Screen screen);

}  // namespace eng
