/*
 * Logs a share, waits, then makes one of three plug-in calls: text alone, text with picture, or a
 * request for permission when the picture cannot be shared yet.
 */
#include "game/services/share_plugin.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/util/string_utility.h"

namespace st {

void SharePlugin::Tweet(const std::string& text, const std::string& path) {
    eng::Log::info("Tweet 文字数 : " + std::to_string(StringUtility::Utf16Length(text)) + "\n" + text);
    // Both strings are captured by value, because the caller's references may be gone when the
    // delay ends.
    engine().delay(*this, kShareDelaySeconds, [this, text, path] { Share(text, path); });
}

void SharePlugin::Share(const std::string& text, const std::string& path) {
    if (path.empty()) {
        Call("launchTwitterWithMessage", {NativeArg(text)});
        return;
    }
    if (CallStatic("_IsCanShareTwitter")) {
        Call("launchTwitterWithImage", {NativeArg(text), NativeArg(path)});
    } else {
        // The answer does not matter: the player shares again once permission is given.
        CallStatic("_RequestPermission");
    }
}

}  // namespace st
