#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The tower's content types: the chunk, the block and the character.
void registerTowerTypes(eng::ComponentRegistry& registry);

}  // namespace st
