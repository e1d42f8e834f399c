#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The best score of the current mode ("0", "30" or "60" in the best-score table), 0 when none.
class BestLabel : public eng::Component {
public:
    std::string _textFormat = "{0}";

    /// For subclasses too, which keep the field.
    template <class C>
    static void reflect(eng::FieldBinder<C>& f) {
        f.field("_textFormat", &BestLabel::_textFormat);
    }

    void onStart() override;
    void UpdateText();
};

}  // namespace st
