#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace st {

/// A date as the runtime's DateTime holds it: ticks of 100 ns since 0001-01-01 00:00:00 on the clock
/// its kind names (the device's wall clock for Local). Local conversions use the C library's time zone
/// (TZ, else the system's), read afresh on every call.
struct DotNetDate {
    enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;  // 0 ..= kMaxTicks
    Kind kind = Kind::Unspecified;
    /// A local time in the hour that repeats when daylight saving time ends, meant as its first
    /// (daylight) reading. The runtime keeps this as well, so a date read and written again keeps its
    /// instant.
    bool daylightInRepeatedHour = false;

    bool operator==(const DotNetDate&) const = default;

    /// DateTime.ToBinary: bits 0..61 ticks, bits 62..63 the kind. A local date is stored as the UTC
    /// ticks of its instant with bit 63 set; a time the clock skips counts as standard time, the
    /// repeated hour as its second reading unless daylightInRepeatedHour.
    std::int64_t toBinary() const;
    /// DateTime.FromBinary: a local date comes back on the device's clock. Ticks past 9999 are an error.
    static std::optional<DotNetDate> fromBinary(std::int64_t binary, std::string& error);

    /// toBinary as stored: signed decimal text.
    std::string toBinaryText() const { return std::to_string(toBinary()); }
    /// fromBinary of the stored text, which must be what parseInt64Text accepts.
    static std::optional<DotNetDate> fromBinaryText(std::string_view text, std::string& error);

    /// Seconds since 1970-01-01 00:00:00 UTC, rounded down. Unspecified counts as local time, as the
    /// runtime's ToUniversalTime does.
    std::int64_t toUnixSeconds() const;
    /// That instant on the clock of `kind` (Unspecified: the local clock), or nothing outside the
    /// years 1 to 9999 UTC. A local time past either end stops at it, as the runtime's does.
    static std::optional<DotNetDate> fromUnixSeconds(std::int64_t seconds, Kind kind);
    /// The device's wall clock now, as a local date (whole seconds).
    static DotNetDate Now();

    /// "2000-01-01T16:32:00", a fraction if there is one (".1234567", trailing zeros dropped), then "Z"
    /// for UTC or the local offset in whole minutes ("+09:00") for Local.
    std::string toIsoText() const;
    /// Reads toIsoText's form back. A time with an offset becomes a local date on the device's clock.
    static std::optional<DotNetDate> fromIsoText(std::string_view text, std::string& error);
};

/// Strict signed 64-bit decimal text: an optional '-', then digits, nothing else (no spaces, no '+');
/// values past 64 bits are an error.
std::optional<std::int64_t> parseInt64Text(std::string_view text, std::string& error);

}  // namespace st
