/*
 * Both buttons run the base click handling first, then pass their place to ShareManager; without a
 * manager nothing is shared.
 */
#include "game/data/user/user_data.h"
#include "game/services/share_manager.h"
#include "game/services/tweet_button_assistant.h"
#include "game/services/tweet_button_on_mission_result.h"

namespace st {

void TweetButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (ShareManager* share = ShareManager::Instance()) share->Tweet(_location);
}

void TweetButtonOnMissionResult::onStart() {
    // Decided once at start and kept for later clicks; a value other than 1 counts as a miss.
    _location = UserData::isPlayWin() == 1 ? ShareLocation::MissionClear : ShareLocation::MissionMiss;
}

void TweetButtonOnMissionResult::OnClick() {
    ButtonAssistant::OnClick();
    if (ShareManager* share = ShareManager::Instance()) share->Tweet(_location);
}

}  // namespace st
