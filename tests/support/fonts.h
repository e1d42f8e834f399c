#pragma once

#include <filesystem>

#include "engine/ui/font_library.h"

namespace eng::test {

/// Whether the machine has one of the label fonts the interface kit looks for (tests of text skip without).
inline bool fontAvailable() {
    for (const auto& f : FontLibrary::defaultCandidates())
        if (std::filesystem::is_regular_file(f)) return true;
    return false;
}

}  // namespace eng::test
