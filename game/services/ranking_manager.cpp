#include "game/services/ranking_manager.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/util/string_utility.h"

namespace st {

namespace {

std::int32_t truncatedScore(float score) {
    if (std::isnan(score)) return 0;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (score >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (score <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(score));
}

// score x 100 in the decimal's own digits, then to float, so 12.345 becomes exactly 1234.5.
float hundredfold(const Decimal128& score) {
    std::string text = score.toString(".");
    std::size_t dot = text.find('.');
    std::string digits = dot == std::string::npos ? text : text.substr(0, dot) + text.substr(dot + 1);
    std::size_t fraction = dot == std::string::npos ? 0 : text.size() - dot - 1;
    if (fraction >= 2) {
        digits.insert(digits.size() - (fraction - 2), ".");
    } else {
        digits.append(2 - fraction, '0');
    }
    return std::strtof(digits.c_str(), nullptr);
}

}  // namespace

void RankingManager::Init() { _rankingPlugin = NativePlugin::AddTo<RankingPlugin>(object()); }

void RankingManager::ShowLeaderBoard() {
    eng::Log::info("ShowLeaderBoard");
    if (_rankingPlugin) _rankingPlugin->ShowLeaderBoard();
    OnShowLeaderBoard.raise();
}

void RankingManager::ReportScore(std::int32_t rankingNo, std::int32_t score) {
    eng::Log::info(std::to_string(rankingNo) + ", スコア:" + std::to_string(score));
    if (_rankingPlugin) _rankingPlugin->ReportScore(rankingNo, score);
}

void RankingManager::ReportScore(std::int32_t rankingNo, float score) {
    eng::Log::info(std::to_string(rankingNo) + ", スコア:" + StringUtility::FloatText(score));
    if (_rankingPlugin) _rankingPlugin->ReportScore(rankingNo, truncatedScore(score));
}

void RankingManager::ReportScore(std::int32_t score) { ReportScore(1, score); }

void RankingManager::ReportScore(float score) { ReportScore(1, score * 100.0f); }

void RankingManager::ReportScore(const Decimal128& score) { ReportScore(1, hundredfold(score)); }

void RankingManager::GetUserRanking() {
    if (_rankingPlugin) _rankingPlugin->GetUserRanking();
}

void RankingManager::GetUserRanking30s() {
    if (_rankingPlugin) _rankingPlugin->GetUserRanking30s();
}

void RankingManager::GetUserRanking60s() {
    if (_rankingPlugin) _rankingPlugin->GetUserRanking60s();
}

}  // namespace st
