#include "engine/platform/system.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace eng {

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/stacktumble";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/stacktumble";
    return "stacktumble-data";
}

std::string deviceLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return languageFromLocale(v);
    return "en";
}

void openRunLog(const std::string& dataDir) {
    const std::string path = dataDir + "/" + kRunLogFile;
    if (std::string why; !Log::openFile(path, why))
        Log::warning("cannot write the log file " + inQuotes(path) + ": " + why +
                     "; the log goes to stderr only");
}

}  // namespace eng
