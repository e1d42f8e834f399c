#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace st {

/// Percent-encodes bytes for an address's query: letters, digits and "-._~" stay, every other byte
/// (each byte of a UTF-8 character) becomes "%XX".
std::string percentEncode(std::string_view text);
/// The bytes behind "%XX" escapes; empty when an escape is cut short or not hexadecimal.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace st
