/*
 * Makes random letter strings, fills "{0}" slots, measures UTF-8 text in UTF-16 units and writes
 * floats as text. The functions are independent of one another; only the random strings draw on
 * outside state, the current engine's generator when there is one.
 */
#include "game/data/util/string_utility.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/number_text.h"
#include "engine/core/random.h"

namespace st {

std::string StringUtility::GenerateRandomString(int length) {
    if (eng::Engine* engine = eng::Engine::current()) return GenerateRandomString(length, engine->random());
    // With no current engine, a local generator serves this one call.
    eng::Random unseeded;
    return GenerateRandomString(length, unseeded);
}

std::string StringUtility::GenerateRandomString(int length, eng::Random& random) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    std::string out;
    for (int i = 0; i < length; i++)
        out +=
            kLetters[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(kLetters.size())))];
    return out;
}

std::string StringUtility::FormatWith(std::string_view format, std::string_view value) {
    constexpr std::string_view kSlot = "{0}";
    std::string out;
    std::size_t from = 0;
    // For "a{0}b" and "x", the slot is found at 1, "a" and "x" are appended and from becomes 4;
    // the tail "b" follows after the loop.
    for (std::size_t at; (at = format.find(kSlot, from)) != std::string_view::npos;
         from = at + kSlot.size()) {
        out.append(format.substr(from, at - from));
        out.append(value);
    }
    out.append(format.substr(from));
    return out;
}

std::size_t StringUtility::Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<std::uint8_t>(utf8[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool whole = len > 0 && i + len <= utf8.size();
        for (std::size_t k = 1; whole && k < len; k++)
            whole = (static_cast<std::uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        // Steps over one byte only, so decoding can resume at the next: a three-byte sequence cut
        // off after two bytes counts as 2.
        if (!whole) {
            units++;
            i++;
            continue;
        }
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

std::string StringUtility::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    float magnitude = std::fabs(value);
    // Zero needs its own test because it lies below the lower bound; without it, it would be
    // written with an exponent.
    bool fixed = magnitude == 0 || (magnitude >= 1e-5f && magnitude < 1e15f);
    std::string out = eng::shortestText(value, fixed);
    if (!fixed) {
        // "1.5e+20" is written "1.5E+20", the exponent with at least two digits.
        std::size_t e = out.find('e');
        // Skips the "e" and the sign, leaving only the digits; the sign is put back from out[e +
        // 1].
        std::string exponent = out.substr(e + 2);
        if (exponent.size() < 2) exponent = std::string("0") + exponent;
        out = out.substr(0, e) + "E" + out[e + 1] + exponent;
    }
    return out;
}

}  // namespace st
