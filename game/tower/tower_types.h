#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The tower's content types: the chunk, the block, the character and the scenery (clouds, the
/// star field, the break effect).
void registerTowerTypes(eng::ComponentRegistry& registry);

}  // namespace st
