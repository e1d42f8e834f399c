#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace st {

/// Whether the device's system language is Japanese ("ja", or "ja-..." with a region); false when no
/// engine runs.
inline bool systemLanguageIsJapanese() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) return false;
    std::string_view lang = engine->platform().systemLanguage;
    return lang == "ja" || lang.starts_with("ja-") || lang.starts_with("ja_");
}

}  // namespace st
