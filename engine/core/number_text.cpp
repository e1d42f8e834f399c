/*
 * Writes floating-point numbers as the shortest text that reads back to the same value, and reads
 * numbers only when the whole text is used up. The portable namespace does this with snprintf,
 * strtof and strtod and is compiled in every build. Where the library has floating-point
 * std::to_chars, the public functions use that and std::from_chars, turning to the portable
 * writers if to_chars reports an error; elsewhere they forward to the portable versions.
 */
#include "engine/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace eng {

namespace portable {
namespace {

// Parses at the precision of T. Reading a float through strtod and then narrowing would round
// twice and could misjudge whether the digits suffice.
template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::string shortest(T value, bool fixed) {
    // NaN and infinity leave first: their printf text has no 'e', so the strchr calls below would
    // return null.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // signbit rather than a comparison with 0, so that negative zero keeps its sign and gives
    // "-0". Everything after this works on the magnitude.
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + (fixed ? "0" : "0e+00");
    // The fewest significant digits that read back as the value: printf rounds the exact value,
    // so the first that does is also the nearest of that length.
    constexpr int kMostDigits = std::is_same_v<T, float> ? 9 : 17;
    // Room for the longest text: the largest double has 309 digits when "%.0f" writes it out
    // below.
    char text[400];
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        // The precision of %e counts digits after the point, hence digits - 1. For 0.1f the first
        // round gives "1e-01", which already reads back.
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(std::fabs(value)));
        if (readBack<T>(text) == std::fabs(value)) break;
    }
    // text is "d.ddde±xx": the digits, then the exponent.
    std::string mantissa(text, std::strchr(text, 'e'));
    // atoi takes the sign along: "1.5e+20" gives 20 and "1e-07" gives -7.
    int exponent = std::atoi(std::strchr(text, 'e') + 1);
    std::string digits;
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Scientific form pads the exponent to at least two digits: digits "1" with exponent -7 become
    // "1e-07".
    if (!fixed) {
        std::string out = sign + digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        int shown = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "e-" : "e+";
        if (shown < 10) out += "0";
        return out + std::to_string(shown);
    }
    // Below 1 the zeros after the point number one less than the negated exponent: 0.05 has digits
    // "5" and exponent -2, so one zero and "0.05".
    if (exponent < 0) return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // The count of digits before the point. 2.5 has digits "25" and exponent 0, so one of them
    // goes before the point; 1500 has digits "15" and exponent 3, so it needs four and takes the
    // branch below.
    auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < whole) {
        // A whole number longer than its shortest digits: every text of it is as long, so the
        // exact one is written.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
        return sign + text;
    }
    if (digits.size() == whole) return sign + digits;
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string shortestText(float value, bool fixed) { return shortest(value, fixed); }
std::string shortestText(double value, bool fixed) { return shortest(value, fixed); }

// For 100000 the scientific "1e+05" is shorter and wins; for 10000 both forms have five characters
// and the fixed one is kept.
std::string compactText(float value) {
    std::string fixed = shortest(value, true), scientific = shortest(value, false);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

std::optional<double> readDouble(std::string_view text) {
    // strtod would also skip spaces and take "+1" and hexadecimal.
    std::string copy(text);
    std::string word = copy.substr(copy.starts_with('-') ? 1 : 0);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Tested before the character check, which would refuse these letters. Case does not matter,
    // so "-INF" gives negative infinity.
    if (word == "inf" || word == "infinity" || word == "nan") {
        double special = word == "nan" ? std::nan("") : HUGE_VAL;
        return copy.starts_with('-') ? -special : special;
    }
    auto plain = [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E';
    };
    // strtod consumes nothing of an empty text, so end would equal the end of the string and the
    // text would pass as 0.
    if (copy.empty()) return std::nullopt;
    for (char c : copy)
        if (!plain(c)) return std::nullopt;
    // strtod sets errno on a range error but does not clear it, so an earlier ERANGE would be
    // taken for this call's.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // "1.5.2" holds only permitted characters, but strtod stops at the second point and so the
    // text is refused.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return value;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

namespace {

template <class T>
std::string shortest(T value, bool fixed) {
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value,
                                   fixed ? std::chars_format::fixed : std::chars_format::scientific);
    return ec == std::errc() ? std::string(text, end) : portable::shortestText(value, fixed);
}

}  // namespace

std::string shortestText(float value, bool fixed) { return shortest(value, fixed); }
std::string shortestText(double value, bool fixed) { return shortest(value, fixed); }

std::string compactText(float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : portable::compactText(value);
}

std::optional<double> readDouble(std::string_view text) {
    double value = 0;
    // from_chars ignores the locale and reports an error for empty text. For "12px" it succeeds
    // but stops at the 'p', which the end comparison catches.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

#else

std::string shortestText(float value, bool fixed) { return portable::shortestText(value, fixed); }
std::string shortestText(double value, bool fixed) { return portable::shortestText(value, fixed); }
std::string compactText(float value) { return portable::compactText(value); }
std::optional<double> readDouble(std::string_view text) { return portable::readDouble(text); }

#endif

}  // namespace eng
