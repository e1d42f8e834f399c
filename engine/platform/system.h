#pragma once

#include <string>

namespace eng {

/// The default data folder: $XDG_DATA_HOME/stacktumble, else ~/.local/share/stacktumble.
std::string defaultDataDir();
/// The desktop's language as a code the game knows ("ja", "en", "zh-Hans", "zh-Hant", "ko",
/// ...), from LC_ALL, LC_MESSAGES or LANG; "en" when unset or "C"/"POSIX".
std::string desktopLanguage();
/// Maps a POSIX locale name ("zh_TW.UTF-8") to a language code ("zh-Hant").
std::string languageFromLocale(const std::string& locale);
/// A short description of the machine ("Linux x86_64").
std::string deviceModelName();

}  // namespace eng
