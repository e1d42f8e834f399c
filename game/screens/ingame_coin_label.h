#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"

namespace st {

/// Keeps the coin icon beside its label: the icon moves left as the number gets more digits.
class IngameCoinLabel : public eng::Component {
public:
    eng::Ref<eng::Label> _label;

    static void reflect(eng::FieldBinder<IngameCoinLabel>& f) { f.field("_label", &IngameCoinLabel::_label); }

    void onUpdate() override;

    /// The icon's local x for a count; nothing for text that is not a decimal integer.
    static std::optional<float> IconX(std::string_view text);
};

}  // namespace st
