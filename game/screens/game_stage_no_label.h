#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The mission stage number of the last play's record, at least two digits ("07").
class GameStageNoLabel : public eng::Component {
public:
    std::string _textFormat = "{0}";

    static void reflect(eng::FieldBinder<GameStageNoLabel>& f) {
        f.field("_textFormat", &GameStageNoLabel::_textFormat);
    }

    void onStart() override;

    /// `n` in decimal, zero-padded to two digits after any sign (7 → "07", -3 → "-03", 123 → "123").
    static std::string TwoDigits(int n);
};

}  // namespace st
