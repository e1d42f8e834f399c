#pragma once

#include <string>

namespace eng {

// The first four differ between the desktop and a browser: the build compiles
// system_desktop.cpp or system_web.cpp (the rule in CMakeLists.txt).

/// The content folder of an installed game: ST_INSTALLED_CONTENT_DIR ("../share/stacktumble") taken
/// from the executable's folder, when it holds the content's build.json; empty otherwise, as for a
/// game run from its build folder, and always in a browser.
std::string installedContentDir();

/// The default data folder: $XDG_DATA_HOME/stacktumble, else ~/.local/share/stacktumble; in a
/// browser "/stacktumble", the folder the page keeps in its storage.
std::string defaultDataDir();
/// The player's language as a code the game knows ("ja", "en", "zh-Hans", "zh-Hant", "ko", ...):
/// on the desktop from LC_ALL, LC_MESSAGES or LANG ("en" when unset or "C"/"POSIX"), in a browser
/// its preferred language (navigator.languages).
std::string deviceLanguage();
/// The log file of a window run, in the data folder.
inline constexpr const char* kRunLogFile = "stacktumble.log";

/// Opens the log file of a window run, kRunLogFile in `dataDir` (kept to Log::kFileCapBytes, the
/// older part as "stacktumble.log.1"), with a warning naming it and why when it cannot (a link or
/// a named pipe in its place is refused). Not in a browser: its console has the log, and a file
/// there would only fill its storage.
void openRunLog(const std::string& dataDir);

/// Maps a POSIX locale name ("zh_TW.UTF-8") to a language code ("zh-Hant").
std::string languageFromLocale(const std::string& locale);
/// Maps a browser's language tag ("ja-JP", "zh-TW", "zh-Hant-HK") to a language code ("ja",
/// "zh-Hant"); "en" when empty.
std::string languageFromTag(const std::string& tag);
/// A short description of the machine ("Linux x86_64").
std::string deviceModelName();

}  // namespace eng
