#pragma once

#include <string>

#include "engine/core/handle.h"
#include "game/data/settings/share_location.h"
#include "game/frame/singleton_component.h"
#include "game/services/share_plugin.h"

namespace st {

/// Shares a result or the title: the place's text filled with the score or the mission level, the
/// hashtag line and the store address; from the title and the plain clear/miss places with the
/// screenshot the title screen keeps. Lives on "MainManager/NativeManager".
class ShareManager : public SingletonComponent<ShareManager> {
public:
    static constexpr const char* kClassName = "ShareManager";
    static constexpr const char* kScreenshotFile = "/Screenshot.png";

    void Init() override;

    void Tweet(ShareLocation location);

    /// The text and picture path a share from `location` sends.
    static std::string ShareText(ShareLocation location);
    static std::string ShareImagePath(ShareLocation location);
    /// The data folder followed by "/Screenshot.png".
    static std::string ScreenshotPath();

private:
    eng::Ref<SharePlugin> _sharePlugin;
};

}  // namespace st
