/*
 * Builds a share's text and picture path from the place it comes from, then hands both to the
 * plug-in that Init adds to the manager's object. The text is a format looked up by place, filled
 * with the stage number or the score where needed, then the tag and the store address on lines of
 * their own. While no plug-in is held, a share ends in a logged warning.
 */
#include "game/services/share_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"

namespace st {

void ShareManager::Init() { _sharePlugin = NativePlugin::AddTo<SharePlugin>(object()); }

std::string ShareManager::ScreenshotPath() {
    eng::Engine* engine = eng::Engine::current();
    // With no current engine the folder part is empty and the path is just "/Screenshot.png".
    return (engine ? engine->platform().dataDir : std::string()) + kScreenshotFile;
}

std::string ShareManager::ShareText(ShareLocation location) {
    ProjectSetting& settings = ProjectSetting::Entity();
    const auto& formats = settings.ShareFormatDict();
    auto format = [&](ShareLocation at) {
        auto it = formats.find(at);
        // A place without a format gives an empty body, so the share still carries the tag and the
        // store address.
        return it == formats.end() ? std::string() : it->second;
    };
    std::string body;
    switch (location) {
        case ShareLocation::MissionMiss:
        case ShareLocation::MissionClear:
            body =
                StringUtility::FormatWith(format(location), std::to_string(UserData::getCurrentGameStage()));
            break;
        case ShareLocation::Result: {
            const CacheData& result = CacheData::Entity();
            // Result borrows the format of Clear or Miss and fills in the score; a share made
            // directly from those two places sends the same format unfilled.
            body =
                StringUtility::FormatWith(format(result.IsClear ? ShareLocation::Clear : ShareLocation::Miss),
                                          StringUtility::FloatText(result.CurrentScore));
            break;
        }
        case ShareLocation::Title:
        case ShareLocation::Clear:
        case ShareLocation::Miss: body = format(location); break;
    }
    return body + "\n" + settings.Tag() + "\n" + settings.StoreURL();
}

std::string ShareManager::ShareImagePath(ShareLocation location) {
    switch (location) {
        case ShareLocation::Title:
        case ShareLocation::Clear:
        case ShareLocation::Miss: return ScreenshotPath();
        // Result and the mission places end here; SharePlugin::Share takes the empty path as a
        // share of text alone.
        default: return {};
    }
}

void ShareManager::Tweet(ShareLocation location) {
    std::string text = ShareText(location);
    std::string path = ShareImagePath(location);
    if (_sharePlugin) {
        _sharePlugin->Tweet(text, path);
    } else {
        eng::Log::warning("ShareManager: no plug-in to share with");
    }
}

}  // namespace st
