#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The collection's content types: the character grid and its cells, the skin cells, the purchase
/// pop-up and the tabs.
void registerCollectionTypes(eng::ComponentRegistry& registry);

}  // namespace st
