#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace st {

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), as the runtime's
/// Convert.ToBase64String writes it.
std::string encodeBase64(std::span<const std::uint8_t> bytes);

/// Decodes what encodeBase64 writes. Anything else (a character outside the alphabet, whitespace, a
/// length that is not a multiple of 4, misplaced padding, padding bits that are not zero) is an error
/// that names the offending position.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, std::string& error);

}  // namespace st
