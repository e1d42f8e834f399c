/*
 * Ties the settings classes to the type names by which content refers to them.
 */
#include "game/data/data_types.h"

#include "engine/assets/registry.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/excel_data.h"
#include "game/data/settings/project_setting.h"

namespace st {

void registerDataTypes(eng::ComponentRegistry& registry) {
    // The string must match the "type" in the asset's JSON, so renaming it means changing content
    // too.
    registry.addSettings<ProjectSetting>("ProjectSetting");
    registry.addSettings<CacheData>("CacheData");
    registry.addSettings<ExcelData>("ExcelData");
}

}  // namespace st
