#include "game/services/ranking_label.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/user/user_data.h"
#include "game/layout/words.h"
#include "game/services/plugin_methods.h"
#include "game/services/ranking_manager.h"

namespace st {

void RankingLabel::onStart() {
    if (!label) label = object().getComponent<eng::Label>();
    eng::Log::info("GameCenterScore Start ");
    RequestRanking();
}

bool RankingLabel::RequestRanking() {
    RankingManager* ranking = RankingManager::Instance();
    switch (UserData::getCurrentGameMode()) {
        case 0:
            if (ranking) ranking->GetUserRanking();
            return true;
        case 30:
            if (ranking) ranking->GetUserRanking30s();
            return true;
        case 60:
            if (ranking) ranking->GetUserRanking60s();
            return true;
        default: return false;
    }
}

std::optional<int> RankingLabel::ParseRank(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (value.empty() || value.front() < '0' || value.front() > '9') return std::nullopt;
    int rank = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), rank);
    if (ec != std::errc() || end != value.data() + value.size() || rank <= 0) return std::nullopt;
    return rank;
}

void RankingLabel::UpdateRanking(const std::string& value) {
    if (std::optional<int> rank = ParseRank(value)) {
        if (oldValue < 0 || *rank < oldValue) {
            if (label)
                label->text = words::rank(*rank, pictureLanguageOf(engine().platform().systemLanguage));
            oldValue = *rank;
        }
    } else {
        eng::Log::warning("RankingLabel: '" + value + "' is not a rank; the label stays");
    }
    // Keep asking while the plug-in keeps answering; a bad answer may be followed by a good one.
    RequestRanking();
}

bool RankingLabel::receiveNativeMessage(const std::string& method, const std::string& argument) {
    if (method != NativeCallbackName::UpdateRanking) return false;
    UpdateRanking(argument);
    return true;
}

}  // namespace st
