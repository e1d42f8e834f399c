#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"

namespace st {

/// The Label on the object of `self`; logs which object lacks one.
inline eng::Label* LabelOf(const eng::Component& self, const char* who) {
    eng::Label* label = self.object().getComponent<eng::Label>();
    if (!label) eng::Log::error(std::string(who) + ": no Label on '" + self.object().path() + "'");
    return label;
}

/// Writes `text` into the Label of the object of `self`, or logs and leaves it.
inline void SetLabelText(const eng::Component& self, const char* who, const std::string& text) {
    if (eng::Label* label = LabelOf(self, who)) label->text = text;
}

}  // namespace st
