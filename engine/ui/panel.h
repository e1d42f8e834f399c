#pragma once

#include "engine/ui/graphic.h"

namespace eng {

/// A plain rectangle of its colour (alpha included), `width` x `height` around its pivot: dimmers
/// behind dialogs, plain buttons. Nothing is drawn while a side is 0.
class Panel : public Graphic {
public:
    static void reflect(FieldBinder<Panel>& f) { reflectGraphic(f); }

    void draw(DrawContext& ctx) override;
};

}  // namespace eng
