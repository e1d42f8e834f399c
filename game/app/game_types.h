#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// Registers every content type of the game: each folder's own, then the navigation buttons of the app.
void registerGameTypes(eng::ComponentRegistry& registry);

}  // namespace st
