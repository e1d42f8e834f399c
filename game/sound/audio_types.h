#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The audio folder's content types: the mute buttons.
void registerAudioTypes(eng::ComponentRegistry& registry);

}  // namespace st
