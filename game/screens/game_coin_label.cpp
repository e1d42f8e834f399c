/*
 * Shows the stored coin total, then follows the manager's coin events. The height is chosen once,
 * at start.
 */
#include "game/screens/game_coin_label.h"

#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/screens/label_text.h"
#include "game/tower/game_manager.h"

namespace st {

void GameCoinLabel::onStart() {
    // Written before subscribing, so the label has a value even when there is no GameManager or no
    // coin has changed yet.
    UpdateText(UserData::coinCount());
    if (GameManager* manager = GameManager::Instance())
        manager->OnChangeCoin.subscribe(*this, [this](int value) { UpdateText(value); });

    const bool tutorial = PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true);
    // A tutorial play counts as having no stage whatever stage number is stored; otherwise a stage
    // of 0 or less does.
    const bool withoutStage = tutorial || UserData::getCurrentGameStage() <= 0;
    eng::Vec3 p = object().localPosition();
    p.y = withoutStage ? kYWithoutStage : kYWithStage;
    object().setLocalPosition(p);
}

void GameCoinLabel::UpdateText(int value) {
    SetLabelText(*this, "GameCoinLabel", StringUtility::FormatWith(_textFormat, std::to_string(value)));
}

}  // namespace st
