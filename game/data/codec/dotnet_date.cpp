/*
 * Converts dates among ticks counted from 0001-01-01, a packed 64-bit number, Unix seconds and ISO
 * text. A local date keeps wall-clock ticks in memory but UTC ticks in the packed form, so moving
 * between the two needs the zone's offset. zoneAt gives the offset at an instant; the wall-time
 * helpers work backwards from it and settle clock changes, where no offset or two may fit.
 * Conversions that consult the zone call tzset first, because localtime_r need not pick up a
 * changed zone setting by itself.
 */
#include "game/data/codec/dotnet_date.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <vector>

namespace st {

namespace {

// The low 62 bits of the packed form hold ticks, the top two the kind.
constexpr std::int64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFF;
// 2^62, the span of the tick field; a negative count is stored by adding it.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000;
constexpr std::uint64_t kLocalBit = 0x8000'0000'0000'0000;
constexpr std::int64_t kDaysTo1970 = 719'162;  // from 0001-01-01
constexpr std::int64_t kMinUnixSeconds = -kDaysTo1970 * 86'400;
constexpr std::int64_t kMaxUnixSeconds =
    (DotNetDate::kMaxTicks - DotNetDate::kUnixEpochTicks) / DotNetDate::kTicksPerSecond;

// Rounds down instead of toward zero, so one tick before 1970 belongs to second -1, not to second
// 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t unixSecondsOfTicks(std::int64_t ticks) {
    return floorDiv(ticks - DotNetDate::kUnixEpochTicks, DotNetDate::kTicksPerSecond);
}

struct ZoneReading {
    std::int64_t offset = 0;  // seconds east of UTC
    bool daylight = false;
};

// The zone at an instant. Instants a narrow time_t cannot hold read as its nearest end, and a failed
// conversion as UTC, so a far date still converts.
ZoneReading zoneAt(std::int64_t unixSeconds) {
    using Limits = std::numeric_limits<std::time_t>;
    // Two days of margin leave room for the probes a day either side of a wall time at the ends of
    // the range.
    std::int64_t lo = std::max<std::int64_t>(Limits::min(), kMinUnixSeconds - 2 * 86'400);
    std::int64_t hi = std::min<std::int64_t>(Limits::max(), kMaxUnixSeconds + 2 * 86'400);
    std::time_t t = static_cast<std::time_t>(std::clamp(unixSeconds, lo, hi));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    return {static_cast<std::int64_t>(tm.tm_gmtoff), tm.tm_isdst > 0};
}

// The offsets under which a wall-clock time exists: none in a skipped hour, two in a repeated one.
struct LocalReadings {
    std::vector<std::int64_t> valid;
    std::int64_t smallest = 0;  // of the offsets around the time
};

LocalReadings readingsOfWallTime(std::int64_t wallSeconds) {
    LocalReadings r;
    // The wall time is used as if it were UTC, which is less than a day off, so probing a day
    // before and after also catches the offsets on both sides of a nearby clock change.
    std::int64_t around[3] = {zoneAt(wallSeconds - 86'400).offset, zoneAt(wallSeconds).offset,
                              zoneAt(wallSeconds + 86'400).offset};
    r.smallest = *std::min_element(std::begin(around), std::end(around));
    for (std::int64_t offset : around) {
        if (std::find(r.valid.begin(), r.valid.end(), offset) != r.valid.end()) continue;
        // An offset counts if the instant it implies really has that offset. When clocks jump from
        // +1 h to +2 h at 02:00, 02:30 fails both ways: +1 h leads to 01:30 UTC, where +2 h
        // applies, and +2 h leads to 00:30 UTC, where +1 h applies.
        if (zoneAt(wallSeconds - offset).offset == offset) r.valid.push_back(offset);
    }
    return r;
}

// The runtime's offset for a local wall-clock time: a skipped time counts as standard time, a repeated
// one as its later (standard) reading unless it is marked as the daylight one.
std::int64_t offsetOfWallTime(std::int64_t wallTicks, bool daylightInRepeatedHour) {
    LocalReadings r = readingsOfWallTime(unixSecondsOfTicks(wallTicks));
    if (r.valid.empty()) return r.smallest;
    auto [lo, hi] = std::minmax_element(r.valid.begin(), r.valid.end());
    // In a repeated hour the larger offset is the daylight one and gives the earlier instant.
    return daylightInRepeatedHour ? *hi : *lo;
}

bool isRepeatedWallTime(std::int64_t wallTicks) {
    return readingsOfWallTime(unixSecondsOfTicks(wallTicks)).valid.size() > 1;
}

// UTC ticks to the local clock, stopping at the ends of the range as the runtime's ToLocalTime does.
DotNetDate localOfUtcTicks(std::int64_t utcTicks) {
    ZoneReading z = zoneAt(unixSecondsOfTicks(utcTicks));
    std::int64_t wall = utcTicks + z.offset * DotNetDate::kTicksPerSecond;
    DotNetDate d;
    d.kind = DotNetDate::Kind::Local;
    d.ticks = std::clamp<std::int64_t>(wall, 0, DotNetDate::kMaxTicks);
    // The mark is set just where it decides between two readings, and not when clamping has moved
    // the time.
    d.daylightInRepeatedHour = z.daylight && wall == d.ticks && isRepeatedWallTime(wall);
    return d;
}

// Civil dates after Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    std::int64_t era = floorDiv(y, 400);
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4, day 135,080 within it, and 584,388 + 135,080 - 719,468 = 0.
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719'468;
    std::int64_t era = floorDiv(z, 146'097);
    auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes out the leap days passed so far, so that the division by 365 yields the year within
    // the era.
    unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 are March to December, while 10 and 11 are January and
    // February of the next calendar year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12, so callers check the month before they ask.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

void appendDigits(std::string& out, std::int64_t v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) out.append(static_cast<std::size_t>(width) - s.size(), '0');
    out += s;
}

// Reads exactly `width` digits.
bool digits(std::string_view s, std::size_t& pos, int width, std::int64_t& out) {
    // On failure `pos` and `out` stay partly advanced; callers stop at the first false.
    out = 0;
    for (int i = 0; i < width; i++, pos++) {
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
        out = out * 10 + (s[pos] - '0');
    }
    return true;
}

bool expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    pos++;
    return true;
}

}  // namespace

std::optional<std::int64_t> parseInt64Text(std::string_view text, std::string& error) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digitsText = text.substr(negative ? 1 : 0);
    if (digitsText.empty() || digitsText.find_first_not_of("0123456789") != std::string_view::npos) {
        error = "'" + std::string(text.substr(0, 40)) + "' is not a whole number";
        return std::nullopt;
    }
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t v = 0;
    for (char c : digitsText) {
        auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so v cannot overflow. With 922337203685477580 read so far, a
        // positive number may go on with 7 but not with 8.
        if (v > (limit - digit) / 10) {
            error = "'" + std::string(text.substr(0, 40)) + "' does not fit in 64 bits";
            return std::nullopt;
        }
        v = v * 10 + digit;
    }
    // Negated as unsigned, because 2^63 has no positive counterpart in a signed 64-bit integer.
    return negative ? static_cast<std::int64_t>(~v + 1) : static_cast<std::int64_t>(v);
}

std::int64_t DotNetDate::toBinary() const {
    tzset();
    std::int64_t t = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    if (kind != Kind::Local) return t | (static_cast<std::int64_t>(kind) << 62);
    // A local date is stored as UTC; the daylight mark picks the right instant within a repeated
    // hour.
    std::int64_t stored = t - offsetOfWallTime(t, daylightInRepeatedHour) * kTicksPerSecond;
    if (stored < 0) stored += kTicksCeiling;  // a time before year 1 in UTC wraps, as the runtime's does
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kLocalBit);
}

std::optional<DotNetDate> DotNetDate::fromBinary(std::int64_t binary, std::string& error) {
    std::int64_t t = binary & kTicksMask;
    if ((static_cast<std::uint64_t>(binary) & kLocalBit) == 0) {
        if (t > kMaxTicks) {
            error = "the date " + std::to_string(binary) + " lies past the year 9999";
            return std::nullopt;
        }
        // The top bit is clear, so the shift leaves 0 or 1, which is the kind itself.
        return DotNetDate{t, static_cast<Kind>(static_cast<std::uint64_t>(binary) >> 62), false};
    }
    // The runtime's reading of a local date, step by step, so that the ends of the range match it.
    tzset();
    // Undoes the wrap made by toBinary: one hour before year 1 was stored as 2^62 less one hour
    // and becomes negative again here.
    if (t > kTicksCeiling - kTicksPerDay) t -= kTicksCeiling;
    std::int64_t offset;
    bool repeated = false;
    if (t < 0) {
        // There is no valid instant to look up outside the range, so the offset at its nearer end
        // is used.
        offset = offsetOfWallTime(0, false);
    } else if (t > kMaxTicks) {
        offset = offsetOfWallTime(kMaxTicks, false);
    } else {
        ZoneReading z = zoneAt(unixSecondsOfTicks(t));
        offset = z.offset;
        // Keeps which of two readings was meant, so that toBinary finds the same offset again.
        repeated = z.daylight && isRepeatedWallTime(t + offset * kTicksPerSecond);
    }
    t += offset * kTicksPerSecond;
    if (t < 0) t += kTicksPerDay;
    if (t < 0 || t > kMaxTicks) {
        error = "the local date " + std::to_string(binary) + " lies outside the years 1 to 9999";
        return std::nullopt;
    }
    return DotNetDate{t, Kind::Local, repeated};
}

std::optional<DotNetDate> DotNetDate::fromBinaryText(std::string_view text, std::string& error) {
    std::optional<std::int64_t> binary = parseInt64Text(text, error);
    if (!binary) return std::nullopt;
    return fromBinary(*binary, error);
}

std::int64_t DotNetDate::toUnixSeconds() const {
    // Utc ticks already name an instant. An Unspecified date falls through and is read as local
    // time.
    if (kind == Kind::Utc) return unixSecondsOfTicks(ticks);
    tzset();
    return unixSecondsOfTicks(ticks - offsetOfWallTime(ticks, daylightInRepeatedHour) * kTicksPerSecond);
}

std::optional<DotNetDate> DotNetDate::fromUnixSeconds(std::int64_t seconds, Kind kind) {
    // Checked first, which also keeps the multiplication by ticks per second within 64 bits.
    if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds) return std::nullopt;
    std::int64_t utc = seconds * kTicksPerSecond + kUnixEpochTicks;
    if (kind == Kind::Utc) return DotNetDate{utc, Kind::Utc, false};
    tzset();
    DotNetDate local = localOfUtcTicks(utc);
    // Carries the local clock reading without the daylight mark, so a repeated hour later reads as
    // its second pass.
    if (kind == Kind::Unspecified) return DotNetDate{local.ticks, Kind::Unspecified, false};
    return local;
}

DotNetDate DotNetDate::Now() {
    std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The clock is cut to whole seconds; a reading outside the supported range gives tick 0.
    return fromUnixSeconds(seconds, Kind::Local).value_or(DotNetDate{0, Kind::Local, false});
}

std::string DotNetDate::toIsoText() const {
    std::int64_t t = std::clamp<std::int64_t>(ticks, 0, kMaxTicks);
    std::int64_t y;
    unsigned m, d;
    // Ticks count days from year 1 and civilFromDays from 1970, hence the shift.
    civilFromDays(t / kTicksPerDay - kDaysTo1970, y, m, d);
    std::int64_t inDay = t % kTicksPerDay;
    std::int64_t second = inDay / kTicksPerSecond;
    std::string out;
    appendDigits(out, y, 4);
    out += '-';
    appendDigits(out, m, 2);
    out += '-';
    appendDigits(out, d, 2);
    out += 'T';
    appendDigits(out, second / 3600, 2);
    out += ':';
    appendDigits(out, second / 60 % 60, 2);
    out += ':';
    appendDigits(out, second % 60, 2);
    if (std::int64_t fraction = inDay % kTicksPerSecond; fraction != 0) {
        std::string f;
        appendDigits(f, fraction, 7);
        out += '.';
        // Seven digits are one per tick, with trailing zeros cut: 5,000,000 ticks print as ".5".
        out += f.substr(0, f.find_last_not_of('0') + 1);
    }
    if (kind == Kind::Utc) out += 'Z';
    if (kind == Kind::Local) {
        tzset();
        std::int64_t offset = offsetOfWallTime(t, daylightInRepeatedHour);
        // The sign is split off first, so -12,600 seconds give 210 minutes and print as "-03:30".
        // Odd seconds of an offset are dropped.
        std::int64_t minutes = (offset < 0 ? -offset : offset) / 60;
        out += offset < 0 ? '-' : '+';
        appendDigits(out, minutes / 60, 2);
        out += ':';
        appendDigits(out, minutes % 60, 2);
    }
    return out;
}

std::optional<DotNetDate> DotNetDate::fromIsoText(std::string_view text, std::string& error) {
    std::size_t pos = 0;
    std::int64_t y, mo, d, h, mi, s;
    bool ok = digits(text, pos, 4, y) && expect(text, pos, '-') && digits(text, pos, 2, mo) &&
              expect(text, pos, '-') && digits(text, pos, 2, d) && expect(text, pos, 'T') &&
              digits(text, pos, 2, h) && expect(text, pos, ':') && digits(text, pos, 2, mi) &&
              expect(text, pos, ':') && digits(text, pos, 2, s);
    // Tests `ok` first, since the fields may be unset after a failed read, and the month before
    // daysInMonth uses it as an index.
    ok = ok && y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysInMonth(y, static_cast<unsigned>(mo)) &&
         h < 24 && mi < 60 && s < 60;
    std::int64_t fraction = 0;
    if (ok && pos < text.size() && text[pos] == '.') {
        pos++;
        int n = 0;
        // An eighth digit is left unread and then fails the check that the whole text was used.
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && n < 7; pos++, n++) {
            fraction = fraction * 10 + (text[pos] - '0');
        }
        ok = n > 0;
        // Scales a short fraction up to ticks: ".5" reads 5 and gains six zeros, 5,000,000.
        for (; n < 7; n++) fraction *= 10;
    }
    Kind kind = Kind::Unspecified;
    std::int64_t offset = 0;
    if (ok && pos < text.size()) {
        if (text[pos] == 'Z') {
            kind = Kind::Utc;
            pos++;
        } else if (text[pos] == '+' || text[pos] == '-') {
            std::int64_t sign = text[pos++] == '-' ? -1 : 1;
            std::int64_t oh = 0, om = 0;
            ok = digits(text, pos, 2, oh) && expect(text, pos, ':') && digits(text, pos, 2, om) && oh <= 14 &&
                 om < 60;
            kind = Kind::Local;
            offset = sign * (oh * 3600 + om * 60);
        } else {
            ok = false;
        }
    }
    if (!ok || pos != text.size()) {
        error = "'" + std::string(text.substr(0, 40)) + "' is not a date of the form 2000-01-01T16:32:00";
        return std::nullopt;
    }
    std::int64_t wall =
        (daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kDaysTo1970) * kTicksPerDay +
        ((h * 60 + mi) * 60 + s) * kTicksPerSecond + fraction;
    // Text without a zone stays Unspecified, and its clock reading is taken as written.
    if (kind != Kind::Local) return DotNetDate{wall, kind, false};
    tzset();
    // The written offset fixes the instant, and the result shows it on the device's clock:
    // 12:00+02:00 is 10:00 UTC and becomes 11:00 where the local offset is one hour.
    return localOfUtcTicks(wall - offset * kTicksPerSecond);
}

}  // namespace st
