#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {
class Random;
}

namespace st {

struct StringUtility {
    /// `length` letters drawn uniformly from "abcdefghijklmnopqrstuvwxyz" with the live engine's random
    /// source (so seeded runs repeat); empty for a length of 0 or less.
    static std::string GenerateRandomString(int length);
    static std::string GenerateRandomString(int length, eng::Random& random);

    /// `format` with every "{0}" replaced by `value` (the value itself is not searched again).
    static std::string FormatWith(std::string_view format, std::string_view value);
    /// The length of UTF-8 text in UTF-16 units, as the platform's strings count it: two for a
    /// character outside the basic plane (emoji), one for each byte that is not valid UTF-8.
    static std::size_t Utf16Length(std::string_view utf8);
    /// A float in its shortest form that reads back the same ("12.5", "1234", "1E+10"), with "." as
    /// the decimal separator.
    static std::string FloatText(float value);
};

}  // namespace st
