#pragma once

#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace st {

/// Lays out a row of buttons that some screens show only in part (the result's ranking button is not
/// offered after a mission): the buttons shown are spaced `_spacing` apart and centred on `_centreX`,
/// so no hole is left where one is hidden. The buttons share a parent whose x is 0 in the row's units
/// (scales between them are 1). It follows the buttons shown each frame, moving nothing when they stay.
class ButtonRow : public eng::Component {
public:
    std::vector<eng::Ref<eng::SceneObject>> _buttons;
    float _spacing = 150;
    float _centreX = 0;

    static void reflect(eng::FieldBinder<ButtonRow>& f) {
        f.field("_buttons", &ButtonRow::_buttons)
            .field("_spacing", &ButtonRow::_spacing)
            .field("_centreX", &ButtonRow::_centreX);
    }

    void onUpdate() override;

    /// Where the `i`th of `shown` buttons goes.
    static float Slot(int i, int shown, float spacing, float centreX) {
        return centreX + (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * spacing;
    }
};

}  // namespace st
