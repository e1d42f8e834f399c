#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The in-game interface's content types: the score, coin and best labels, the pause buttons, the
/// tutorial and help overlays, the reward pop-ups with their buttons, and the coin badges.
void registerUiTypes(eng::ComponentRegistry& registry);

}  // namespace st
