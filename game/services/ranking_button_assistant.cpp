#include "game/services/ranking_button_assistant.h"

#include "game/services/ranking_manager.h"

namespace st {

void RankingButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (RankingManager* ranking = RankingManager::Instance()) ranking->ShowLeaderBoard();
}

}  // namespace st
