#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// Registers every content type of the game: the player data layer's settings, the app frame's
/// buttons and the audio buttons.
void registerGameTypes(eng::ComponentRegistry& registry);

}  // namespace st
