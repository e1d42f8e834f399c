#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The confirmation pop-up of a skin purchase; shown by ContentController, hidden by its buttons.
class SkinPopup : public eng::Component {
public:
    /// The skin offered.
    std::int32_t skinId = 0;

    static void reflect(eng::FieldBinder<SkinPopup>& f) { f.field("skinId", &SkinPopup::skinId); }

    /// Buys the offered skin when the coins allow: it becomes owned and used, and its character
    /// owned and current.
    void YesDidTouched();
    void NoDidTouched();
    /// Owned skins among 1 to MAX_NUMBER_STAGE.
    static std::int32_t GetTotalSkin();
};

}  // namespace st
