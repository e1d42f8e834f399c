#pragma once

#include <cstdint>

#include "game/services/native_plugin.h"

namespace st {

/// The advertising calls, through the common plug-in object.
class AdPlugin : public NativePlugin {
public:
    void Init() { NativePlugin::Init(""); }

    void ShowOptionalAd(std::int32_t playCount) { Call("showOptionalAd", {NativeArg(playCount)}); }
    void ShowOptionalAdRank() { Call("showOptionalAdRank"); }
    void UpdateAd(std::int32_t adSceneNo) { Call("updateAd", {NativeArg(adSceneNo)}); }
    void ShowWallAd() { Call("showWallAd"); }
    void ShowMovieAd() { Call("_ShowMovieAd"); }
    void ShowGameRect(bool show) { Call("_ShowGameRect", {NativeArg(show)}); }
    bool IsCanShowVideo() { return CallStatic("_IsCanShowVideo"); }

    /// The interstitial that goes with every showing of the leaderboard.
    void AddAdToLeaderBoard();
};

}  // namespace st
