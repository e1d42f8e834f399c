/*
 * Keeps one shared CacheData for the whole run. Entity loads it through the engine's resources on
 * first use, or creates a plain one if that fails, and resets it. Later calls skip both steps, so
 * what a play wrote stays readable.
 */
#include "game/data/settings/cache_data.h"

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/constants/resources_file_path.h"

namespace st {

namespace {
std::shared_ptr<CacheData> gEntity;
}

CacheData& CacheData::Entity() {
    if (gEntity) return *gEntity;
    constexpr const char* kPath = ResourcesFilePath::ASSET_CACHE_DATA;
    // Stays as the logged cause when there is no engine to try the load.
    std::string error = "no engine is running";
    if (eng::Engine* engine = eng::Engine::current())
        gEntity = eng::Resources::of(*engine).tryLoad<CacheData>(kPath, error);
    if (!gEntity) {
        eng::Log::error(std::string(kPath) + " not found");
        eng::Log::error(error);
        gEntity = std::make_shared<CacheData>();
    }
    gEntity->Refresh();
    return *gEntity;
}

// References from earlier Entity calls must not be used after this.
void CacheData::ForgetEntity() { gEntity.reset(); }

void CacheData::Refresh() {
    IsClear = false;
    IsNewRecored = false;
    StageNo = 1;
    CurrentScore = 0;
    CurrentCoin = 0;
}

void CacheData::reflect(eng::FieldBinder<CacheData>& f) {
    f.field("IsClear", &CacheData::IsClear)
        .field("IsNewRecored", &CacheData::IsNewRecored)
        .field("StageNo", &CacheData::StageNo)
        .field("CurrentScore", &CacheData::CurrentScore)
        .field("CurrentCoin", &CacheData::CurrentCoin);
}

}  // namespace st
