/*
 * Adds three settings types to the registry it is given, each under a name spelled like its C++
 * type.
 */
#include "data/data_types.h"

#include "data/settings/cache_data.h"
#include "data/settings/excel_data.h"
#include "data/settings/project_setting.h"
#include "engine/assets/registry.h"

namespace st {

void registerDataTypes(eng::ComponentRegistry& registry) {
    registry.addSettings<ProjectSetting>("ProjectSetting");
    registry.addSettings<CacheData>("CacheData");
    registry.addSettings<ExcelData>("ExcelData");
}

}  // namespace st
