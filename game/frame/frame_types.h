#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The app frame's content types: the button base and the click collider.
void registerFrameTypes(eng::ComponentRegistry& registry);

}  // namespace st
