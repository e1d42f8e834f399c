#pragma once

#include <map>
#include <string>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/frame/singleton_component.h"
#include "game/services/ad_plugin.h"
#include "game/services/native_message_receiver.h"

namespace st {

/// Banners, interstitials, the wall of other apps, the rectangle and rewarded videos, all drawn by the
/// plug-in: this side says which screen shows, when a play ended and what a finished video leads to.
/// Lives on "MainManager/NativeManager" and takes the plug-in's advertising callbacks there.
class AdManager : public SingletonComponent<AdManager>, public NativeMessageReceiver {
public:
    static constexpr const char* kClassName = "AdManager";
    static constexpr int INTERVAL_MOREAPPS_LASTVIEW = 10;
    /// Counts the plug-in's start-up callbacks, one a launch; stored directly in the preferences.
    static constexpr const char* PLAY_TIMES_KEY = "PlayTimes";
    static constexpr const char* TITLE_HELP_SCENE_NAME = "TITLE_HELP_SCENE_NAME";
    static constexpr const char* PAUSE_SCENE_NAME = "PAUSE_SCENE_NAME";

    /// Ad scene numbers by scene name (the title help and pause overlays included).
    static const std::map<std::string, int>& SCENE_NO_DICT_FOR_AD();

    /// Adds the advertising bridge when the game runs with a plug-in bridge.
    void Init() override;
    /// Hooks the leaderboard's interstitial and announces the first screen.
    void onStart() override;

    void UpdateAdWithScene(const std::string& sceneName, bool canSplash = true);
    void UpdateAdWithTitleHelp();
    void UpdateAdWithPause(bool isPause);
    /// 0: the leaderboard's interstitial; otherwise the end-of-play one with the play count.
    void ShowSplashAdIfNeeded(int sceneNo);
    bool CanShowVideoAds();
    void ShowVideoAd();
    void ShowWallAd();
    void ShowGameRect(bool enable);

    void OnInitNative(const std::string& isReviewing);
    void PreparedMovieAd();
    void FinishedPlayingMovieAd(const std::string& isSuccess);
    void StartInterstial();
    void FinishInterstial();
    /// Raised while an interstitial covers the game and when it is gone; the app pauses the music.
    eng::Event<> OnStartInterstial = eng::Event<>::withEmptyHandler();
    eng::Event<> OnFinishInterstial = eng::Event<>::withEmptyHandler();
    bool receiveNativeMessage(const std::string& method, const std::string& argument) override;

    /// True until the plug-in's start-up callback says otherwise.
    bool IsRevewing() const { return _isRevewing; }
    static std::int32_t PlayTimes();

private:
    eng::Ref<AdPlugin> _adPlugin;
    bool _isRevewing = true;
};

}  // namespace st
