/*
 * Writes the anchored position outright from authored values instead of adding to the current one,
 * so repeated adjustments do not pile up.
 */
#include "game/layout/ui_position_adjuster.h"

#include "engine/core/engine.h"
#include "engine/ui/layout_rect.h"

namespace st {

void UIPositionAdjuster::AdjustUI() {
    UIAdjuster::AdjustUI();
    eng::LayoutRect* rect = layoutRectOf(_layoutRect, object());
    if (!rect) return;
    if (IsIpad()) {
        rect->setAnchoredPosition(_iPadBaisisPos);
        return;
    }
    // With a 640 x 1136 base, a 640 x 960 screen stretches by 1136 / 960 - 1, about 0.18, so a
    // move distance of 100 shifts the element by about 18.
    float t = widthStretch(engine().screen(), _baseAspectRateType);
    rect->setAnchoredPosition({_baisisPos.x + t * _moveDistance.x, _baisisPos.y + t * _moveDistance.y});
}

}  // namespace st
