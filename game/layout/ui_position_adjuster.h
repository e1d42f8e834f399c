#pragma once

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/layout/ui_adjuster.h"

namespace st {

/// On an anchored interface element (a LayoutRect): moves it by the width stretch times
/// `_moveDistance` from `_baisisPos`, or to `_iPadBaisisPos` on a tablet.
class UIPositionAdjuster : public UIAdjuster {
public:
    AspectRateType _baseAspectRateType = AspectRateType::iPhone5;
    eng::Vec2 _baisisPos{};
    eng::Vec2 _moveDistance{};
    eng::Vec2 _iPadBaisisPos{};

    static void reflect(eng::FieldBinder<UIPositionAdjuster>& f) {
        f.field("_baseAspectRateType", &UIPositionAdjuster::_baseAspectRateType)
            .field("_baisisPos", &UIPositionAdjuster::_baisisPos)
            .field("_moveDistance", &UIPositionAdjuster::_moveDistance)
            .field("_iPadBaisisPos", &UIPositionAdjuster::_iPadBaisisPos);
    }

    void AdjustUI() override;

private:
    eng::Ref<eng::LayoutRect> _layoutRect;
};

}  // namespace st
