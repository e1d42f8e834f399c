#include "game/layout/ui_scale_adjuster.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace st {

void UIScaleAdjuster::AdjustUI() {
    UIAdjuster::AdjustUI();
    // The element's own transform is scaled; the layout rectangle is only looked up, as it
    // is by the position adjuster.
    layoutRectOf(_layoutRect, object());
    float scale =
        IsIpad() ? _iPadScale : 1 + widthStretch(engine().screen(), _baseAspectRateType) * _scalingValue;
    object().setLocalScale({scale, scale, scale});
}

}  // namespace st
