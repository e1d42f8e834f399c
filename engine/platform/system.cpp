/*
 * Maps locale names and language tags to the game's language codes, bringing a tag into locale
 * form first so that both share one set of rules, and describes the machine.
 */
#include "engine/platform/system.h"

#include <sys/utsname.h>

#include <algorithm>

namespace eng {

std::string languageFromLocale(const std::string& locale) {
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return "en";
    std::string lang = base.substr(0, base.find('_'));
    std::string region = base.find('_') == std::string::npos ? "" : base.substr(base.find('_') + 1);
    if (lang == "zh") {
        // Taiwan, Hong Kong and Macau write traditional characters.
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return "zh-Hant";
        return "zh-Hans";
    }
    return lang;
}

std::string languageFromTag(const std::string& tag) {
    // "zh-Hant-TW" names its script; "zh-TW" only its region, as a locale does.
    std::string locale = tag;
    std::replace(locale.begin(), locale.end(), '-', '_');
    std::size_t script = locale.find("_Han");
    // Keeps five characters from the underscore: "zh_Hant_HK" becomes "zh_Hant". Uncut, the region
    // would be "Hant_HK", match nothing and end as "zh-Hans".
    if (script != std::string::npos && locale.size() >= script + 5) locale = locale.substr(0, script + 5);
    return languageFromLocale(locale);
}

std::string deviceModelName() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string(u.sysname) + " " + u.machine;
}

}  // namespace eng
