#pragma once

namespace eng {
class ComponentRegistry;
}

namespace st {

/// Registers the settings assets of the player data layer: ProjectSetting, CacheData, ExcelData.
void registerDataTypes(eng::ComponentRegistry& registry);

}  // namespace st
