#pragma once

#include "engine/render/drawable.h"

namespace eng {

/// An invisible rectangle that takes taps for its object (size in units, centred on `offset`
/// from the object's origin).
class ClickArea : public Drawable {
public:
    Vec2 size{100, 100};
    Vec2 offset;

    static void reflect(FieldBinder<ClickArea>& f) {
        reflectDrawable(f);
        f.field("size", &ClickArea::size).field("offset", &ClickArea::offset);
    }

    bool localBounds(Vec2& min, Vec2& max) const override {
        if (size.x <= 0 || size.y <= 0) return false;
        min = offset - size * 0.5f;
        max = offset + size * 0.5f;
        return true;
    }
    bool isClickTarget() const override { return true; }
};

}  // namespace eng
