#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// One line of an input script (format in docs/SCRIPTS.md).
struct ScriptCommand {
    enum class Kind {
        Wait,
        WaitSeconds,
        Tap,
        TapObject,
        WaitFor,
        Key,
        Background,
        Foreground,
        Snapshot,
        Screenshot,
        Quit,
    };

    // A default command is a zero-frame wait, which does nothing.
    Kind kind = Kind::Wait;
    /// 1-based source line.
    int line = 0;
    /// Wait: frames to let pass, >= 0.
    long frames = 0;
    /// WaitSeconds: game seconds to let pass, finite and >= 0.
    double seconds = 0;
    /// Tap: point of the 640 x 1136 reference screen, origin top left.
    float x = 0;
    float y = 0;
    /// TapObject, WaitFor: object name or "Parent/Child" path; Key: lower-case key name;
    /// Snapshot/Screenshot: output file path.
    std::string text;
};

/// How long `wait-for` waits for its object before the run fails: ten minutes of headless frames.
inline constexpr long kWaitForMostFrames = 36000;

struct ScriptParseResult {
    /// Empty when parsing failed.
    std::vector<ScriptCommand> commands;
    /// "line N: ..." for the first bad line; empty on success.
    std::string error;
    /// Line of the error; 0 on success or when the file could not be read.
    int errorLine = 0;
    bool ok() const { return error.empty(); }
};

/// A key name the `key` command takes (lower case: "space", "a", "f12", ...).
bool isScriptKeyName(std::string_view key);

/// Parses a whole script; stops at the first bad line.
ScriptParseResult parseScript(std::string_view text);

/// Reads and parses a script file; an unreadable file gives an error naming the path.
ScriptParseResult loadScript(const std::string& path);

/// The first snapshot or screenshot whose output file is something a write must not replace (a
/// named pipe, a device, a folder, a link to one: whyNotReplaceable), as "line N: snapshot: cannot
/// write 'FILE': it is a device"; "" when there is none. Only looks at the files, so a run checks
/// it before it starts; the write looks again, for one put there meanwhile.
std::string checkScriptOutputs(const std::vector<ScriptCommand>& commands);

}  // namespace eng
