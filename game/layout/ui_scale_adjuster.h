#pragma once

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "game/layout/ui_adjuster.h"

namespace st {

/// On an interface element: scales it by 1 + the width stretch times `_scalingValue`, or to
/// `_iPadScale` on a tablet.
class UIScaleAdjuster : public UIAdjuster {
public:
    AspectRateType _baseAspectRateType = AspectRateType::iPhone5;
    float _scalingValue = 0;
    float _iPadScale = 1;

    static void reflect(eng::FieldBinder<UIScaleAdjuster>& f) {
        f.field("_baseAspectRateType", &UIScaleAdjuster::_baseAspectRateType)
            .field("_scalingValue", &UIScaleAdjuster::_scalingValue)
            .field("_iPadScale", &UIScaleAdjuster::_iPadScale);
    }

    void AdjustUI() override;

private:
    eng::Ref<eng::LayoutRect> _layoutRect;
};

}  // namespace st
