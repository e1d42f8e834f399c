/*
 * Works out a graphic's drawn size, its rectangle around the pivot and whether it takes clicks.
 */
#include "engine/ui/graphic.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"

namespace eng {

Vec2 Graphic::size() const {
    Vec2 native = nativeSize();
    // Each axis falls back alone: setting just the width keeps the native height unscaled.
    return {width > 0 ? width : native.x, height > 0 ? height : native.y};
}

bool Graphic::boundsFor(Vec2 s, Vec2 p, Vec2& min, Vec2& max) {
    if (s.x <= 0 || s.y <= 0) return false;
    // Size 100 x 40 with pivot (0.5, 0) gives min (-50, 0) and max (50, 40).
    min = {-p.x * s.x, -p.y * s.y};
    max = {(1 - p.x) * s.x, (1 - p.y) * s.y};
    return true;
}

bool Graphic::localBounds(Vec2& min, Vec2& max) const { return boundsFor(size(), drawPivot(), min, max); }

bool Graphic::isClickTarget() const {
    if (takesClicks) return true;
    Button* b = object().getComponent<Button>();
    return b && b->isActiveAndEnabled();
}

void Graphic::describe(nlohmann::json& out) const {
    Vec2 s = size();
    out["drawnSize"] = {s.x, s.y};
    out["alpha"] = alpha();
}

}  // namespace eng
