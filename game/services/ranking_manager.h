#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/data/codec/decimal128.h"
#include "game/frame/singleton_component.h"
#include "game/services/ranking_plugin.h"

namespace st {

/// Scores to the online leaderboards, the leaderboard screen and rank requests. Ranking number 1 is
/// the endless mode, 2 and 3 the 30- and 60-second time attacks. Lives on "MainManager/NativeManager".
class RankingManager : public SingletonComponent<RankingManager> {
public:
    static constexpr const char* kClassName = "RankingManager";

    /// Raised after every request to show the leaderboard; starts with an empty handler.
    eng::Event<> OnShowLeaderBoard = eng::Event<>::withEmptyHandler();

    void Init() override;

    void ShowLeaderBoard();
    void ReportScore(std::int32_t rankingNo, std::int32_t score);
    /// The score truncated towards zero (a value outside 32 bits is clamped).
    void ReportScore(std::int32_t rankingNo, float score);
    /// To ranking 1.
    void ReportScore(std::int32_t score);
    /// To ranking 1, in hundredths.
    void ReportScore(float score);
    void ReportScore(const Decimal128& score);
    void GetUserRanking();
    void GetUserRanking30s();
    void GetUserRanking60s();

private:
    eng::Ref<RankingPlugin> _rankingPlugin;
};

}  // namespace st
