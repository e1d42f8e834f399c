#pragma once

#include <array>

#include "engine/assets/registry.h"
#include "game/layout/ui_adjuster.h"

namespace st {

/// On a camera: keeps the authored visible width on every screen; the visible height follows
/// the screen.
class CameraSizeAdjuster : public UIAdjuster {
public:
    using AspectRateType = UIAdjuster::AspectRateType;
    /// Authored width / height of each layout.
    static constexpr std::array<float, 2> ASPECT_RATE_DICT{0.6666667f, 0.5633803f};

    float _basisCameraSize = 6;
    AspectRateType _basisAspectRateType = AspectRateType::iPhone5;

    static void reflect(eng::FieldBinder<CameraSizeAdjuster>& f) {
        f.field("_basisCameraSize", &CameraSizeAdjuster::_basisCameraSize)
            .field("_basisAspectRateType", &CameraSizeAdjuster::_basisAspectRateType);
    }

    void AdjustUI() override;
};

}  // namespace st
