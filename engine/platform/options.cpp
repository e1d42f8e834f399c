/*
 * Turns the command line into an options value plus at most one error sentence, and builds the
 * help text. A single table of flags drives both: the parser looks each argument up in it, settles
 * which value belongs to the flag, then has that value checked and stored. An error does not stop
 * the loop, and rules that involve two flags wait until all arguments have been read. No file or
 * folder is opened here, so paths are stored as given.
 */
#include "engine/platform/options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "engine/core/log.h"

namespace eng {

namespace {

// Ties a table row to its case in apply and to the list of flags already seen. The order carries
// no meaning, because rows are found by name.
enum class Flag {
    Headless,
    Frames,
    Seed,
    DataDir,
    Content,
    Scene,
    Lang,
    Screen,
    DeviceModel,
    Script,
    Record,
    Autoplay,
    Overlay,
    Ads,
    DumpPrefs,
    LoadPrefs,
    SaveJournal,
    ListReads,
    Help,
    Version,
};

struct FlagInfo {
    Flag flag;
    std::string_view name;
    std::string_view alias;
    /// Empty for switches; otherwise the placeholder shown in the usage text.
    std::string_view valueName;
    // When false, a second use is an error. Repeats of a true row all reach apply: --content
    // appends each time, while --help and --version set the same bool again.
    bool repeatable;
    std::string_view meaning;
};

// The usage text is built from this table, so parser and help cannot drift apart.
constexpr FlagInfo kFlags[] = {
    {Flag::Headless, "--headless", "", "", false,
     "run without window or audio; needs --frames, --script, --dump-prefs or --load-prefs"},
    {Flag::Frames, "--frames", "", "N", false, "quit after N frames (N >= 1)"},
    {Flag::Seed, "--seed", "", "N", false, "seed the random source (unsigned 64-bit decimal)"},
    {Flag::DataDir, "--data-dir", "", "DIR", false, "keep preferences, log and screenshots in DIR"},
    {Flag::Content, "--content", "", "DIR", true, "add DIR as a resource root (repeatable, in search order)"},
    {Flag::Scene, "--scene", "", "NAME", false, "start in scene NAME instead of the first scene"},
    {Flag::Lang, "--lang", "", "CODE", false, "use language CODE (en, ja, ko, zh-Hans, zh-Hant, ...)"},
    {Flag::Screen, "--screen", "", "WxH", false, "screen size in pixels, e.g. 640x1136 (each 1..16384)"},
    {Flag::DeviceModel, "--device-model", "", "NAME", false,
     "report NAME as the device model (e.g. iPad13,8 for the tablet layout; printable, at most 64)"},
    {Flag::Script, "--script", "", "FILE", false, "play the input script FILE (see docs/SCRIPTS.md)"},
    {Flag::Record, "--record", "", "FILE", false,
     "write the run's input to FILE as an input script that replays it (see docs/SCRIPTS.md)"},
    {Flag::Autoplay, "--autoplay", "", "", false,
     "let the automatic player play (taps only, seeded by --seed; see docs/SCRIPTS.md)"},
    {Flag::Overlay, "--overlay", "", "", false,
     "show the frame-rate overlay from the start, in screenshots too (F3 shows and hides it)"},
    {Flag::Ads, "--ads", "", "MODE", false, "desktop ads: watch (rewarded), fail (not rewarded) or none"},
    {Flag::DumpPrefs, "--dump-prefs", "", "", false, "print the stored preferences and exit"},
    {Flag::LoadPrefs, "--load-prefs", "", "FILE", false,
     "replace the stored preferences with FILE (the --dump-prefs form) and exit"},
    {Flag::ListReads, "--list-reads", "", "FILE", false,
     "when the run ends, write the content files it read to FILE, one a line"},
    {Flag::SaveJournal, "--save-journal", "", "FILE", false,
     "append each save of the preferences to FILE, for the kill test (see docs/RELIABILITY.md)"},
    {Flag::Help, "--help", "-h", "", true, "print this help and exit"},
    {Flag::Version, "--version", "", "", true, "print the version and exit"},
};

// Checked for each side after parsing. The --screen help text spells the number out, so the two
// must change together.
constexpr int kMaxScreenSide = 16384;
constexpr std::size_t kMaxLangLength = 35;
constexpr std::size_t kMaxDeviceModelLength = 64;

// Matches whole names only, so "--frame" finds nothing. The result points into the constant table
// and stays valid for the whole run; null means an unknown name.
const FlagInfo* findFlag(std::string_view name) {
    for (const FlagInfo& info : kFlags) {
        if (info.name == name || (!info.alias.empty() && info.alias == name)) return &info;
    }
    return nullptr;
}

// A separate argument that is itself a flag is never taken as a value, so "--frames --help" reports
// the missing value (and still shows help) instead of swallowing "--help". "-5" stays a value so a
// negative number gets the more useful "bad number" message.
bool looksLikeFlag(std::string_view arg) { return arg.starts_with("--") || arg == "-h"; }

// Written as ASCII ranges, so the answer does not depend on the locale and a negative char is
// simply false.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// TooLarge is kept apart from Invalid so that --frames can name its limit; the other callers treat
// both as a bad value.
enum class NumberStatus { Ok, Invalid, TooLarge };

// Plain decimal digits only: from_chars alone would accept a leading '-' for signed types.
template <class T>
NumberStatus parseDigits(std::string_view text, T& out) {
    // all_of is true for an empty range, so empty text needs its own test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit)) return NumberStatus::Invalid;
    // On overflow from_chars leaves `out` unchanged, so callers look at the status before they use
    // the number.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc::result_out_of_range) return NumberStatus::TooLarge;
    return ec == std::errc() && end == text.data() + text.size() ? NumberStatus::Ok : NumberStatus::Invalid;
}

std::optional<ScreenSize> parseScreen(std::string_view text) {
    // Splits at the first x: "640x1136" gives 640 and 1136. In "1x2x3" the height text is "2x3",
    // which fails the digit test, and so does the empty side of "640x".
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    int width = 0, height = 0;
    if (parseDigits(text.substr(0, x), width) != NumberStatus::Ok) return std::nullopt;
    if (parseDigits(text.substr(x + 1), height) != NumberStatus::Ok) return std::nullopt;
    // Zero passes the digit test and is refused here, as is 16385. A side too big for an int has
    // already failed above.
    if (width < 1 || width > kMaxScreenSide || height < 1 || height > kMaxScreenSide) return std::nullopt;
    return ScreenSize{width, height};
}

// Checks the shape only: "zz" passes although no such language may exist, while "-en" fails on its
// first character.
bool isLangCode(std::string_view text) {
    if (text.empty() || text.size() > kMaxLangLength || !isLetter(text.front())) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '_'; });
}

// Stores one flag's value; returns an error sentence, or empty when the value is good.
std::string apply(const FlagInfo& info, const std::string& value, Options& options) {
    std::string name(info.name);
    switch (info.flag) {
        case Flag::Headless: options.headless = true; return {};
        case Flag::Autoplay: options.autoplay = true; return {};
        case Flag::Overlay: options.overlay = true; return {};
        case Flag::DumpPrefs: options.dumpPrefs = true; return {};
        case Flag::Help: options.help = true; return {};
        case Flag::Version: options.version = true; return {};
        case Flag::Frames: {
            long frames = 0;
            NumberStatus status = parseDigits(value, frames);
            if (status == NumberStatus::TooLarge) {
                return name + " value " + inQuotes(value) + " is too large; the most is " +
                       std::to_string(std::numeric_limits<long>::max());
            }
            // The digit test lets 0 through, so the lower bound is applied here. "-5" fails on its
            // minus sign and gets the same message as "0".
            if (status != NumberStatus::Ok || frames < 1) {
                return name + " expects a whole number of at least 1, got " + inQuotes(value);
            }
            options.frames = frames;
            return {};
        }
        case Flag::Seed: {
            std::uint64_t seed = 0;
            // Overflow needs no message of its own because the text already prints the whole
            // range: 18446744073709551616, one past the end, is refused with it.
            if (parseDigits(value, seed) != NumberStatus::Ok) {
                return name + " expects an unsigned 64-bit whole number (0 to " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) + "), got " +
                       inQuotes(value);
            }
            options.seed = seed;
            return {};
        }
        case Flag::Screen: {
            std::optional<ScreenSize> screen = parseScreen(value);
            if (!screen) {
                return name + " expects WIDTHxHEIGHT like 640x1136, each 1 to " +
                       std::to_string(kMaxScreenSide) + ", got " + inQuotes(value);
            }
            options.screen = screen;
            return {};
        }
        case Flag::Lang:
            if (!isLangCode(value)) {
                return name +
                       " expects a language code like en, ja or zh-Hans (a letter, then letters, "
                       "digits, '-' or '_', at most " +
                       std::to_string(kMaxLangLength) + " characters), got " + inQuotes(value);
            }
            options.lang = value;
            return {};
        case Flag::DeviceModel: {
            // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
            // where it is unsigned they fail the second.
            bool printable =
                std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
            // Only the upper length is tested, because parseOptions turns away an empty value
            // before it gets here.
            if (value.size() > kMaxDeviceModelLength || !printable) {
                // The value is not echoed: it may hold control characters.
                return name + " expects a model name of 1 to " + std::to_string(kMaxDeviceModelLength) +
                       " printable ASCII characters";
            }
            options.deviceModel = value;
            return {};
        }
        case Flag::DataDir: options.dataDir = value; return {};
        // Appended rather than replaced, so the folders keep their command-line order, which is
        // the search order.
        case Flag::Content: options.contentDirs.push_back(value); return {};
        case Flag::Scene: options.scene = value; return {};
        case Flag::Script: options.script = value; return {};
        case Flag::Record: options.record = value; return {};
        case Flag::Ads:
            if (value != "watch" && value != "fail" && value != "none")
                return name + " expects watch, fail or none, got " + inQuotes(value);
            options.ads = value;
            return {};
        case Flag::LoadPrefs: options.loadPrefs = value; return {};
        case Flag::SaveJournal: options.saveJournal = value; return {};
        case Flag::ListReads: options.listReads = value; return {};
    }
    // Each flag returns from its own case. With no default label, a compiler can warn when a new
    // enum value has no case.
    return {};
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& options = result.options;
    // Parsing goes on after an error so that a later --help is still seen; the first error is reported.
    auto fail = [&result](std::string message) {
        if (result.error.empty()) result.error = std::move(message);
    };
    std::vector<Flag> seen;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Catches plain words and also an empty argument or a lone "-", both shorter than two
        // characters.
        if (arg.size() < 2 || arg.front() != '-') {
            fail("unexpected argument " + inQuotes(arg) + "; stacktumble takes only options, see --help");
            continue;
        }
        std::string_view name = arg;
        std::optional<std::string> value;
        // Only the long form splits, and only at the first '=': "--scene=a=b" gives the value
        // "a=b", while "-h=1" stays whole and is reported as unknown.
        if (std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = name.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const FlagInfo* info = findFlag(name);
        if (!info) {
            fail("unknown option " + inQuotes(name) + "; see --help");
            continue;
        }
        std::string flagName(info->name);
        if (info->valueName.empty()) {
            // Tests whether a value was given, not whether it has text, so "--headless=" is
            // refused too.
            if (value) {
                fail(flagName + " takes no value, got " + inQuotes(arg));
                continue;
            }
        } else {
            // The ++i consumes the next argument so the loop does not parse it again. "--frames="
            // already holds an empty value, so it takes nothing from the next argument and fails
            // below. The '=' form is also the way to pass a value that itself begins with "--".
            if (!value && i + 1 < args.size() && !looksLikeFlag(args[i + 1])) value = args[++i];
            if (!value || value->empty()) {
                fail(flagName + " needs a value: " + flagName + " " + std::string(info->valueName));
                continue;
            }
        }
        if (!info->repeatable) {
            if (std::find(seen.begin(), seen.end(), info->flag) != seen.end()) {
                fail(flagName + " was given more than once; it can appear only once");
                continue;
            }
            // Noted before the value is checked, so a flag whose first value was bad still counts
            // as given.
            seen.push_back(info->flag);
        }
        if (std::string error = apply(*info, value.value_or(""), options); !error.empty()) fail(error);
    }

    // Help and version win over any error, and also skip the rules on combined flags below.
    if (options.help || options.version) {
        result.error.clear();
        return result;
    }
    if (result.ok() && options.dumpPrefs && !options.loadPrefs.empty())
        fail("--dump-prefs and --load-prefs cannot be used together");
    // --autoplay does not count as something that ends the run, so "--headless --autoplay" is
    // refused until --frames or --script joins it.
    if (result.ok() && options.headless && !options.frames && options.script.empty() && !options.dumpPrefs &&
        options.loadPrefs.empty()) {
        fail("--headless needs --frames N or --script FILE, so the run ends by itself");
    }
    return result;
}

// Works in two passes, because the padding of the first row depends on the widest left column
// among all rows.
std::string usageText() {
    std::vector<std::pair<std::string, std::string_view>> rows;
    std::size_t width = 0;
    for (const FlagInfo& info : kFlags) {
        std::string left = info.alias.empty() ? std::string(info.name)
                                              : std::string(info.name) + ", " + std::string(info.alias);
        if (!info.valueName.empty()) left += " " + std::string(info.valueName);
        width = std::max(width, left.size());
        rows.emplace_back(std::move(left), info.meaning);
    }
    std::string text =
        "Usage: stacktumble [options]\n"
        "A value follows its flag as the next argument or after '=' (--frames 60, --frames=60).\n\n";
    for (const auto& [left, meaning] : rows) {
        // The widest left column is 19 characters ("--device-model NAME") and gets two spaces
        // after it; "--seed N" has 8 and gets 13, so all the meanings start in one column. The
        // subtraction cannot wrap below zero, since width is the maximum of these sizes.
        text += "  " + left + std::string(width - left.size() + 2, ' ') + std::string(meaning) + "\n";
    }
    return text;
}

}  // namespace eng
