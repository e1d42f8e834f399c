/*
 * Converts a decimal between its text, its three coefficient words with a scale, and the packed
 * flags word. Both text directions work digit by digit on the 96-bit coefficient: parse multiplies
 * by ten and adds, toString divides by ten and collects remainders. The scale is just a count of
 * digits after the separator and is not divided out, which is why "1.50" and "1.5" stay different
 * values.
 */
#include "game/data/codec/decimal128.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>

namespace st {

namespace {

// Far more than any decimal's text; bounds the work on hostile input.
constexpr std::size_t kMaxTextLength = 400;

// coefficient = coefficient * 10 + digit; false when it no longer fits in 96 bits.
bool mulAdd(std::uint32_t (&w)[3], std::uint32_t digit) {
    // The digit enters as the carry into the lowest word; a carry left after the highest word
    // means overflow past 96 bits.
    std::uint64_t carry = digit;
    for (std::uint32_t& word : w) {
        std::uint64_t v = std::uint64_t{word} * 10 + carry;
        word = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
    return carry == 0;
}

// coefficient /= 10, returning the remainder.
std::uint32_t divMod10(std::uint32_t (&w)[3]) {
    // Goes from the high word down. The remainder is below 10, so each partial quotient fits in 32
    // bits again.
    std::uint64_t rest = 0;
    for (int i = 2; i >= 0; i--) {
        std::uint64_t v = (rest << 32) | w[i];
        w[i] = static_cast<std::uint32_t>(v / 10);
        rest = v % 10;
    }
    return static_cast<std::uint32_t>(rest);
}

}  // namespace

std::optional<Decimal128> Decimal128::fromBits(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi,
                                               std::uint32_t flags) {
    std::uint32_t scale = (flags >> 16) & 0xff;
    // The mask covers the bits that belong neither to the scale nor to the sign; one of them set
    // makes the word invalid.
    if ((flags & 0x7F00'FFFFu) != 0 || scale > kMaxScale) return std::nullopt;
    return Decimal128{lo, mid, hi, static_cast<std::uint8_t>(scale), (flags >> 31) != 0};
}

std::string Decimal128::toString(std::string_view separator) const {
    std::uint32_t w[3] = {lo, mid, hi};
    std::string digits;
    // Runs at least once, so a zero coefficient still yields the digit 0.
    do {
        digits += static_cast<char>('0' + divMod10(w));
    } while ((w[0] | w[1] | w[2]) != 0);
    // The digits are still lowest first, so zeros appended here end up in front. Coefficient 5
    // with scale 2 becomes "500", reversed "005", and prints as 0.05.
    if (digits.size() <= scale) digits.append(scale + 1 - digits.size(), '0');
    std::reverse(digits.begin(), digits.end());
    std::string out;
    if (negative && !isZero()) out += '-';
    std::size_t whole = digits.size() - scale;
    out.append(digits, 0, whole);
    if (scale > 0) {
        out += separator;
        out.append(digits, whole, std::string::npos);
    }
    return out;
}

std::optional<Decimal128> Decimal128::parse(std::string_view text, std::string_view separator,
                                            std::string& error) {
    auto bad = [&](const char* why) {
        error = "'" + std::string(text.substr(0, 60)) + "' " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxTextLength) return bad("is too long for a decimal");
    std::string_view rest = text;
    bool negative = !rest.empty() && rest[0] == '-';
    if (negative) rest.remove_prefix(1);
    std::string digits;
    std::size_t fractionDigits = 0;
    bool seenSeparator = false;
    while (!rest.empty()) {
        if (rest[0] >= '0' && rest[0] <= '9') {
            digits += rest[0];
            if (seenSeparator) fractionDigits++;
            rest.remove_prefix(1);
        } else if (!seenSeparator && !separator.empty() && rest.starts_with(separator)) {
            seenSeparator = true;
            rest.remove_prefix(separator.size());
        } else {
            return bad("is not a decimal number");
        }
    }
    // "5." and ".5" both pass, but a lone separator or minus sign has no digit and fails.
    if (digits.empty()) return bad("is not a decimal number");
    // Surplus zeros after the separator carry no value; drop them until the digits fit.
    std::uint32_t w[3];
    // Each round rebuilds the coefficient from all remaining digits. "1." followed by 29 zeros
    // fails with scale 29, loses one zero and then fits with scale 28.
    for (;;) {
        bool fits = fractionDigits <= kMaxScale;
        w[0] = w[1] = w[2] = 0;
        for (std::size_t i = 0; fits && i < digits.size(); i++)
            fits = mulAdd(w, static_cast<std::uint32_t>(digits[i] - '0'));
        if (fits) break;
        // Digits before the separator and non-zero digits carry value, so they are not dropped to
        // make the number fit.
        if (fractionDigits == 0 || digits.back() != '0') {
            return bad(fractionDigits > kMaxScale ? "has more than 28 digits after the separator"
                                                  : "does not fit in a decimal");
        }
        digits.pop_back();
        fractionDigits--;
    }
    return Decimal128{w[0], w[1], w[2], static_cast<std::uint8_t>(fractionDigits), negative};
}

std::string Decimal128::deviceDecimalSeparator() {
    // A locale object of our own: setting the process's locale would change how every other number
    // (JSON, logs) is written and read.
    locale_t player = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (!player) return ".";
    const char* point = nl_langinfo_l(RADIXCHAR, player);
    // Copied before freelocale, because the text returned by nl_langinfo_l belongs to the locale
    // object.
    std::string separator = point && *point ? point : ".";
    freelocale(player);
    return separator;
}

}  // namespace st
