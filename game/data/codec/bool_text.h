#pragma once

#include <string>
#include <string_view>

// How a flag is stored as text: true as the key's own name, false as empty text.
namespace st {

inline std::string boolToText(bool value, std::string_view key) {
    return value ? std::string(key) : std::string();
}

/// Any non-empty text reads as true, whatever it says.
inline bool boolFromText(std::string_view text) { return !text.empty(); }

}  // namespace st
