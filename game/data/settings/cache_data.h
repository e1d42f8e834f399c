#pragma once

#include <cstdint>

#include "engine/assets/asset.h"
#include "engine/assets/registry.h"

namespace st {

/// The outcome of the last play, passed from the tower scene to the result screen. A settings asset
/// (content/Data/CacheData.json) whose stored values never matter: the first load resets every field.
/// It lives for the whole run and is never saved.
class CacheData : public eng::SettingsAsset {
public:
    /// Loaded from "Data/CacheData" on first use and reset; later uses get the same object with whatever
    /// the play wrote into it. When loading fails, "Data/CacheData not found" is logged and a reset
    /// object stands in for the rest of the run.
    static CacheData& Entity();
    /// Drops the kept object; the next Entity loads (and resets) again. For tests.
    static void ForgetEntity();

    /// Every field back to the values after loading.
    void Refresh();

    bool IsClear = false;
    bool IsNewRecored = false;
    /// The selected stage of the mode-select and level-select flows.
    std::int32_t StageNo = 1;
    float CurrentScore = 0;
    std::int32_t CurrentCoin = 0;

    static void reflect(eng::FieldBinder<CacheData>& f);
};

}  // namespace st
