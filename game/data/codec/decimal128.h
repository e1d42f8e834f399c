#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace st {

/// The runtime's decimal: a 96-bit unsigned coefficient, a scale of 0..28 (digits after the separator)
/// and a sign. Text keeps every digit of the scale ("1.50" stays "1.50"), as the runtime's ToString()
/// does, so text and value round-trip exactly.
struct Decimal128 {
    static constexpr std::uint8_t kMaxScale = 28;

    std::uint32_t lo = 0, mid = 0, hi = 0;  // the coefficient's words, low to high
    std::uint8_t scale = 0;
    bool negative = false;

    bool operator==(const Decimal128&) const = default;
    bool isZero() const { return (lo | mid | hi) == 0; }

    /// The fourth word of the runtime's decimal.GetBits (scale in bits 16..23, sign in bit 31).
    std::uint32_t flags() const { return (std::uint32_t{scale} << 16) | (negative ? 0x8000'0000u : 0u); }
    /// From the runtime's four words; nothing when the flags are not a valid decimal's.
    static std::optional<Decimal128> fromBits(std::uint32_t lo, std::uint32_t mid, std::uint32_t hi,
                                              std::uint32_t flags);

    /// The runtime's ToString() with that decimal separator: "-" for a negative non-zero value, the digits,
    /// the separator before the last `scale` of them.
    std::string toString(std::string_view separator) const;
    /// toString with the device's separator (deviceDecimalSeparator()).
    std::string toString() const { return toString(deviceDecimalSeparator()); }

    /// Reads an optional '-', digits and at most one separator followed or preceded by digits. Text that
    /// needs more than 96 bits or a scale past 28 is an error, except for surplus trailing zeros after
    /// the separator, which are dropped as the runtime drops them.
    static std::optional<Decimal128> parse(std::string_view text, std::string_view separator,
                                           std::string& error);
    /// parse with the device's separator.
    static std::optional<Decimal128> parse(std::string_view text, std::string& error) {
        return parse(text, deviceDecimalSeparator(), error);
    }

    /// The decimal separator of the player's numeric locale, as the environment names it (LC_ALL, else
    /// LC_NUMERIC, else LANG); "." when that locale is not installed or names none. The process's own
    /// locale is neither read nor changed.
    static std::string deviceDecimalSeparator();
};

}  // namespace st
