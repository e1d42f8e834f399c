/*
 * Finds the content folder, data folder and language from the running process and its environment,
 * and opens the log file.
 */
#include "engine/platform/system.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace eng {

std::string installedContentDir() {
    std::error_code ec;
    // The executable's real place: an installed game may be started through a link on PATH.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // The ".." is resolved in the text of the path: an executable in /usr/bin with
    // "../share/stacktumble" gives /usr/share/stacktumble.
    const std::filesystem::path dir = (exe.parent_path() / ST_INSTALLED_CONTENT_DIR).lexically_normal();
    if (!std::filesystem::is_regular_file(dir / "build.json", ec)) return {};
    return dir.string();
}

std::string defaultDataDir() {
    // A relative XDG_DATA_HOME is passed over, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/stacktumble";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/stacktumble";
    return "stacktumble-data";
}

std::string deviceLanguage() {
    // The first variable that is set and not empty decides; the later ones are not read.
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
