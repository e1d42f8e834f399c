#pragma once

#include "engine/assets/registry.h"
#include "engine/ui/click_area.h"

namespace st {

/// An invisible hit area: it draws nothing and still takes taps for its object.
class ButtonCollider : public eng::ClickArea {
public:
    static void reflect(eng::FieldBinder<ButtonCollider>& f) {
        reflectDrawable(f);
        f.field("size", &eng::ClickArea::size).field("offset", &eng::ClickArea::offset);
    }
};

}  // namespace st
