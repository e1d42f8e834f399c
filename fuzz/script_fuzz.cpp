// libFuzzer target for input scripts (--script): the text as given, and the same text read back from a
// file. Whatever parses must hold commands the runner can carry out; whatever does not must say where.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/script.h"
#include "fuzz/fuzz_support.h"

namespace {

using Kind = eng::ScriptCommand::Kind;

void checkCommands(const eng::ScriptParseResult& result) {
    if (!result.ok()) {
        fuzz::check(result.commands.empty(), "a failed parse keeps no commands");
        fuzz::check(result.errorLine > 0, "a bad line is named");
        fuzz::check(result.error.starts_with("line " + std::to_string(result.errorLine) + ": "),
                    "the message starts with its line");
        return;
    }
    fuzz::check(result.errorLine == 0, "no error line on success");
    int previous = 0;
    for (const eng::ScriptCommand& c : result.commands) {
        // The comparison is strict and starts from 0, so line numbers begin at 1 or higher and two
        // commands may not share a line.
        fuzz::check(c.line > previous, "commands keep their order of lines");
        previous = c.line;
        switch (c.kind) {
            case Kind::Wait: fuzz::check(c.frames >= 0, "a wait is never negative"); break;
            case Kind::WaitSeconds:
                // The finite test stands beside the bounds so that the check spells out that NaN
                // and infinity are refused.
                fuzz::check(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= 1e9,
                            "a wait in seconds is finite and bounded");
                break;
            case Kind::Tap:
                fuzz::check(c.x >= 0 && c.x <= 640 && c.y >= 0 && c.y <= 1136, "a tap is on the screen");
                break;
            case Kind::Key: fuzz::check(eng::isScriptKeyName(c.text), "a key is one the runner knows"); break;
            case Kind::TapObject:
            case Kind::WaitFor:
            case Kind::Snapshot:
            case Kind::Screenshot:
                fuzz::check(!c.text.empty() && c.text.find('\n') == std::string::npos,
                            "an argument is one non-empty line");
                break;
            default: break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static's initialiser runs once per process, so the log is set up by the first input
    // alone.
    static const bool quiet = (fuzz::quietLog(), true);
    static fuzz::ScratchDir scratch;
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    eng::ScriptParseResult parsed = eng::parseScript(text);
    checkCommands(parsed);

    // The scratch file is truncated on each write, so nothing of a longer earlier input is left
    // behind the new text.
    eng::ScriptParseResult loaded = eng::loadScript(scratch.write("input.txt", text).string());
    fuzz::check(loaded.error == parsed.error && loaded.commands.size() == parsed.commands.size(),
                "a script file reads as its text");
    return 0;
}
