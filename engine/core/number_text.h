#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// '0' to '9' only, in any locale (std::isdigit follows the locale's).
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

/// The shortest decimal text that reads back as `value`, as std::to_chars writes it without a
/// precision: fixed ("0.1", "1500", "-2.5") or scientific ("1.5e+20", "1e-07").
std::string shortestText(float value, bool fixed = true);
std::string shortestText(double value, bool fixed = true);

/// The shorter of the two (fixed on a tie), as std::to_chars writes it without a format.
std::string compactText(float value);

/// The number that the whole of `text` writes ("12", "-0.5", "1e3"), as std::from_chars reads it;
/// nothing when characters are left over or the value is out of a double's range.
std::optional<double> readDouble(std::string_view text);

/// The same by printf and strtod in the "C" locale, for standard libraries without floating-point
/// to_chars (the browser build's).
namespace portable {
std::string shortestText(float value, bool fixed = true);
std::string shortestText(double value, bool fixed = true);
std::string compactText(float value);
std::optional<double> readDouble(std::string_view text);
}  // namespace portable

}  // namespace eng
