/*
 * Turns each leaderboard request into a named call on the plug-in object, with the arguments
 * packed as NativeArg values.
 */
#pragma once

#include <cstdint>

#include "game/services/native_plugin.h"

namespace st {

/// The leaderboard calls, through the common plug-in object.
class RankingPlugin : public NativePlugin {
public:
    void Init() { NativePlugin::Init(""); }

    void ShowLeaderBoard() { Call("showLeaderBoard", {NativeArg(0)}); }
    void ReportScore(std::int32_t rankingNo, std::int32_t score) {
        // The ranking number goes first and the score second; both are plain integers, so the
        // compiler would not notice a swap.
        Call("reportScore", {NativeArg(rankingNo), NativeArg(score)});
    }
    void GetUserRanking() { Call("getUserRanking"); }
    void GetUserRanking30s() { Call("getUserRanking30s"); }
    void GetUserRanking60s() { Call("getUserRanking60s"); }
};

}  // namespace st
