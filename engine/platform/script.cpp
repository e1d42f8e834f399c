/*
 * Turns the text of an input script into a list of commands, or into one error naming the line at
 * fault. Each line loses its comment and outer blanks, its first word is looked up in a table, and
 * the rest is checked against what that command takes. The first bad line drops the commands
 * gathered so far, so a caller gets the whole script or nothing. Loading from a path puts a size
 * limit in front of the same parser, and a separate check looks at the output files that parsed
 * commands name.
 */
#include "engine/platform/script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"

namespace eng {

namespace {

// Largest tap coordinates a script may give; the script runner maps such a point to the real
// screen with fromReference.
constexpr float kReferenceWidth = 640;
constexpr float kReferenceHeight = 1136;
// About 32 years: a wait longer than that is a typing error, and its frame count must fit a long.
constexpr double kMaxWaitSeconds = 1e9;
// Far above any real script; bounds what a wrong path can make us read.
constexpr std::uint64_t kMaxScriptBytes = 64u << 20;

using Kind = ScriptCommand::Kind;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The tokens are views into `text`, so they hold only as long as the characters behind it do.
std::vector<std::string_view> splitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        // Blanks at the end of the text leave start == i, so no empty token is added.
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// Digits only: no sign, so "-0" and "+3" are rejected rather than silently accepted.
std::optional<long> parseFrames(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), isAsciiDigit)) return std::nullopt;
    long value = 0;
    // A count too large for a long, such as 99999999999999999999, comes back as an error code and
    // is refused, not wrapped.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Plain decimals ("12", "0.5", ".5", "3."): no sign, exponent, inf or nan, which from_chars would take.
// A second '.' stops from_chars early, and a value too large for a double is out of range.
std::optional<double> parseDecimal(std::string_view text) {
    // Without this, "" and "." would pass the character check below, though neither holds a
    // number.
    if (!std::any_of(text.begin(), text.end(), isAsciiDigit)) return std::nullopt;
    auto allowed = [](char c) { return isAsciiDigit(c) || c == '.'; };
    if (!std::all_of(text.begin(), text.end(), allowed)) return std::nullopt;
    return readDouble(text);
}

bool isKeyName(std::string_view key) {
    static constexpr std::string_view kNamed[] = {"space", "escape", "return", "backspace", "back",
                                                  "tab",   "left",   "right",  "up",        "down"};
    if (std::find(std::begin(kNamed), std::end(kNamed), key) != std::end(kNamed)) return true;
    if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || isAsciiDigit(key[0]);
    if (key.size() >= 2 && key[0] == 'f') {
        std::optional<long> n = parseFrames(key.substr(1));
        // The test of key[1] refuses "f01", which would otherwise read as 1 and pass for "f1".
        return n && *n >= 1 && *n <= 12 && key[1] != '0';
    }
    return false;
}

// "A", "A/B", "A/B C": no empty segment, so stray or doubled slashes are caught here.
bool isObjectPath(std::string_view path) {
    if (path.empty()) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        // With no further slash the length is npos, so substr takes the rest. "A/B" gives "A",
        // then "B"; "A/" ends with an empty segment and is refused.
        std::size_t length = slash == std::string_view::npos ? slash : slash - start;
        std::string_view segment = path.substr(start, length);
        if (trim(segment).empty()) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// One row of the command table. A new command needs a row here and a case in parseArguments, which
// refuses a kind it has no case for.
struct CommandInfo {
    std::string_view name;
    Kind kind;
    /// What the command expects, used in its error message.
    std::string_view expects;
};

constexpr CommandInfo kCommands[] = {
    {"wait", Kind::Wait, "wait expects one whole number of frames, 0 or more"},
    {"wait-seconds", Kind::WaitSeconds,
     "wait-seconds expects one number of seconds, from 0 to 1000000000 (like 0.5)"},
    {"tap", Kind::Tap, "tap expects two numbers X Y within the 640 x 1136 reference screen"},
    {"tap-object", Kind::TapObject, "tap-object expects an object name or a path like Parent/Child"},
    {"wait-for", Kind::WaitFor, "wait-for expects an object name or a path like Parent/Child"},
    {"key", Kind::Key,
     "key expects one key name (space, escape, return, backspace, back, tab, left, right, up, down, a-z, "
     "0-9, "
     "f1-f12)"},
    {"background", Kind::Background, "background takes no arguments"},
    {"foreground", Kind::Foreground, "foreground takes no arguments"},
    {"snapshot", Kind::Snapshot, "snapshot expects an output file path"},
    {"screenshot", Kind::Screenshot, "screenshot expects an output file path"},
    {"quit", Kind::Quit, "quit takes no arguments"},
};

// The result points into the constant table, so it stays valid for the whole run. Case matters
// here: "Tap" is unknown, while key names may be given in capitals.
const CommandInfo* findCommand(std::string_view name) {
    for (const CommandInfo& info : kCommands) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

// Fills `command` from the arguments of one line; false when they do not fit the command.
// `rest` is everything after the command word, for the commands whose argument may hold spaces.
bool parseArguments(Kind kind, const std::vector<std::string_view>& args, std::string_view rest,
                    ScriptCommand& command) {
    switch (kind) {
        case Kind::Wait: {
            if (args.size() != 1) return false;
            std::optional<long> frames = parseFrames(args[0]);
            if (!frames) return false;
            command.frames = *frames;
            return true;
        }
        case Kind::WaitSeconds: {
            if (args.size() != 1) return false;
            std::optional<double> seconds = parseDecimal(args[0]);
            if (!seconds || *seconds > kMaxWaitSeconds) return false;
            command.seconds = *seconds;
            return true;
        }
        case Kind::Tap: {
            if (args.size() != 2) return false;
            std::optional<double> x = parseDecimal(args[0]), y = parseDecimal(args[1]);
            // parseDecimal takes no sign, so only the upper bounds need a test. The edges count as
            // inside: 640 1136 is accepted.
            if (!x || !y || *x > kReferenceWidth || *y > kReferenceHeight) return false;
            command.x = static_cast<float>(*x);
            command.y = static_cast<float>(*y);
            return true;
        }
        case Kind::TapObject:
        case Kind::WaitFor:
            // Takes `rest` and not the tokens, so that "Parent/My Child" keeps its space.
            if (!isObjectPath(rest)) return false;
            command.text = std::string(rest);
            return true;
        case Kind::Key: {
            if (args.size() != 1) return false;
            std::string key(args[0]);
            // Lowers ASCII letters only, so "F12" is stored as "f12", the form isKeyName knows.
            std::transform(key.begin(), key.end(), key.begin(), [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            });
            if (!isKeyName(key)) return false;
            command.text = std::move(key);
            return true;
        }
        case Kind::Snapshot:
        case Kind::Screenshot:
            if (rest.empty()) return false;
            command.text = std::string(rest);
            return true;
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Quit: return args.empty();
    }
    return false;
}

std::string knownCommandList() {
    std::string list;
    for (const CommandInfo& info : kCommands) {
        if (!list.empty()) list += ", ";
        list += info.name;
    }
    return list;
}

}  // namespace

bool isScriptKeyName(std::string_view key) { return isKeyName(key); }

ScriptParseResult parseScript(std::string_view text) {
    ScriptParseResult result;
    // Editors on some systems save a byte order mark; it is not part of the first command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // A last line without a newline uses up all the text, which ends the loop. Blank and
        // comment lines have been counted by then, so error numbers match what an editor shows.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);

        // The cut falls at the first '#' wherever it stands, so no object name or output path can
        // contain one. The trim also removes the '\r' of Windows line ends.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;

        std::vector<std::string_view> tokens = splitTokens(line);
        // The line is already trimmed, so its first token starts at 0 and that token's size is
        // where the arguments begin: "tap 320 568" leaves "320 568".
        std::string_view rest = trim(line.substr(tokens[0].size()));
        std::vector<std::string_view> args(tokens.begin() + 1, tokens.end());

        // Clears the commands of earlier good lines too, so a failed result can't be played in
        // part.
        auto fail = [&](const std::string& message) {
            result.commands.clear();
            result.error = "line " + std::to_string(lineNumber) + ": " + message;
            result.errorLine = lineNumber;
        };
        const CommandInfo* info = findCommand(tokens[0]);
        if (!info) {
            fail("unknown command '" + std::string(tokens[0]) + "'; known commands are " +
                 knownCommandList());
            return result;
        }
        ScriptCommand command;
        command.kind = info->kind;
        command.line = lineNumber;
        if (!parseArguments(info->kind, args, rest, command)) {
            // The line is quoted as trimmed and without its comment: "tap 700 5 # far" ends in
            // "got 'tap 700 5'", refused because 700 is beyond 640.
            fail(std::string(info->expects) + ", got '" + std::string(line) + "'");
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

ScriptParseResult loadScript(const std::string& path) {
    // A folder, a named pipe or a device must not pass as an empty script, nor wait for a writer.
    std::string text, error;
    FileRead read = readWholeFile(path, text, error, kMaxScriptBytes);
    if (read == FileRead::Missing) error = "it is missing";
    // A file of exactly 67108864 bytes still passes; a larger one is refused whole, since a cut
    // script could end in the middle of a command.
    if (read == FileRead::Ok && text.size() > kMaxScriptBytes)
        error = "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    if (!error.empty()) {
        // errorLine keeps its 0 here, which tells a file that could not be read from a bad line.
        ScriptParseResult result;
        result.error = "cannot read script file '" + path + "': " + error;
        return result;
    }
    return parseScript(text);
}

std::string checkScriptOutputs(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        // In the other kinds `text` is an object path, a key name or empty, not a file to look at.
        if (c.kind != Kind::Snapshot && c.kind != Kind::Screenshot) continue;
        if (std::string why = whyNotReplaceable(c.text); !why.empty())
            return "line " + std::to_string(c.line) + ": " +
                   (c.kind == Kind::Snapshot ? "snapshot" : "screenshot") + ": cannot write " +
                   inQuotes(c.text) + ": " + why;
    }
    return "";
}

}  // namespace eng
