#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// The capsule machine's components, by the names scenes use.
void registerGachaTypes(eng::ComponentRegistry& registry);

}  // namespace st
