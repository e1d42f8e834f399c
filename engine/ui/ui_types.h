#pragma once

namespace eng {

class ComponentRegistry;

/// Registers the interface kit's components under their class names.
void registerUiTypes(ComponentRegistry& registry);

}  // namespace eng
