/*
 * Logs a showing of the leaderboard and asks for the same interstitial as
 * AdManager::ShowSplashAdIfNeeded(0).
 */
#include "game/services/ad_plugin.h"

#include "engine/core/log.h"

namespace st {

void AdPlugin::AddAdToLeaderBoard() {
    eng::Log::info("AddAdToLeaderBoard");
    ShowOptionalAdRank();
}

}  // namespace st
