#pragma once

#include <string>

#include "engine/core/handle.h"
#include "game/frame/singleton_component.h"
#include "game/services/common_native_plugin.h"

namespace st {

/// Analytics, the store-review prompt and the maker's more-apps page; it also counts plays on every
/// load of the result screen and has the ads follow the screens once the title has been left. Lives on
/// "MainManager/NativeManager" and owns the plug-in object the other native managers call through.
class CommonNativeManager : public SingletonComponent<CommonNativeManager> {
public:
    static constexpr const char* kClassName = "CommonNativeManager";
    static constexpr const char* FLURRY_PLAY_COUNT_KEY_FORMAT = "PLAY_COUNT:{0}";
    static constexpr const char* FLURRY_STAGE_CLEAR_KEY_FORMAT = "STAGE_{0}_CLEAR";

    /// Adds the common bridge (when the game runs with a plug-in bridge) and listens to scene loads.
    void Init() override;

    /// The plug-in object, or null without one.
    NativeBridge* CommonAndroidPlugin() const;

    void OnLoadedScene(int level);
    void ReportToFlurry(const std::string& key);
    void ShowReviewPopUp();
    /// The Japanese page when the system language is Japanese, else the other.
    void ShowCommonWeb();
    /// Reports the stored play count at 1..10, then at every 10 to 100, every 100 to 1000, and so on
    /// up to 100000.
    void ReportPlayCountToFlurryIfneeded();
    static bool IsReportedPlayCount(std::int64_t count);
    void ReportClearStageNo(int stageNo);
    /// Only logs: the in-app store page does not exist on this platform.
    void ShowAppStoreInApp(int id);

private:
    eng::Ref<CommonNativePlugin> _commonNativePlugin;
};

}  // namespace st
