#include "game/services/desktop_plugin.h"

#include <string>

#include "engine/core/log.h"

namespace st {

// A browser's data folder is out of the player's reach: nothing is kept there for them to find.
std::string DesktopPlugin::keepShare(const std::string& text, const std::string& imagePath) {
    (void)text;
    (void)imagePath;
    return "";
}

// A browser's console is where its developer looks; a file would only fill the storage.
void DesktopPlugin::writeAnalytics(const std::string& event, const std::string& line) {
    (void)event;
    eng::Log::info("analytics: " + line);
}

}  // namespace st
