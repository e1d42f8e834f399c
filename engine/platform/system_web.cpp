/*
 * Gives the browser's answers to the same questions, with fixed folders, the language asked from
 * JavaScript, and the log sent to the page.
 */
#include "engine/platform/system.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

// Returns a malloc'd copy, with one byte more for the ending zero; the caller must free it.
EM_JS(char*, stJsLanguage, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var size = lengthBytesUTF8(tag) + 1;
    var out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
});

// The page must have set Module.stLogLine before the first line is logged.
EM_JS(void, stJsLogLine, (int level, const char* text), { Module.stLogLine(level, UTF8ToString(text)); });

}  // namespace

std::string installedContentDir() { return {}; }

std::string defaultDataDir() { return "/stacktumble"; }

std::string deviceLanguage() {
    char* tag = stJsLanguage();
    std::string language = languageFromTag(tag ? tag : "");
    std::free(tag);
    return language;
}

// The browser's console has the log, each line at its level (stderr would make all of it errors).
void openRunLog(const std::string& dataDir) {
    (void)dataDir;
    static bool open = false;
    // A second call would add a second sink, and each line would show twice.
    if (std::exchange(open, true)) return;
    Log::setStderr(false);
    Log::addSink([](const LogRecord& record) {
        const int level = record.level == LogLevel::Info ? 0 : record.level == LogLevel::Warning ? 1 : 2;
        const std::string line = std::string(logLevelName(record.level)) + " " + record.message;
        stJsLogLine(level, line.c_str());
    });
}

}  // namespace eng
