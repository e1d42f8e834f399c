/*
 * Settles the skin purchase offer: both buttons close the pop-up, and yes also charges the price
 * and hands over the skin with its character. The coin and range checks come before the first
 * write, so a refused purchase leaves the user data unchanged.
 */
#include "game/capsules/skin_popup.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/capsules/skin_rule.h"
#include "game/data/user/user_data.h"
#include "game/services/common_native_manager.h"

namespace st {

std::int32_t SkinPopup::GetTotalSkin() {
    std::int32_t total = 0;
    for (std::int32_t i = 1; i <= SkinRule::MAX_NUMBER_STAGE; ++i)
        if (UserData::isUnlockSkin(i)) ++total;
    return total;
}

void SkinPopup::YesDidTouched() {
    object().setActive(false);
    const std::int32_t coins = UserData::coinCount();
    if (coins < SkinRule::PRICE) return;
    if (skinId < 1 || skinId > SkinRule::MAX_NUMBER_STAGE) {
        eng::Log::error("SkinPopup: no skin " + std::to_string(skinId));
        return;
    }
    UserData::SaveTogether purchase;  // the price, the skin and its character in one save
    UserData::coinCount(coins - SkinRule::PRICE);
    // The skin is unlocked only further down, hence the + 1: with skin 1 alone owned, buying
    // another reports "StageUnlock_2".
    if (CommonNativeManager* native = CommonNativeManager::Instance())
        native->ReportToFlurry("StageUnlock_" + std::to_string(GetTotalSkin() + 1));
    UserData::setUnLockSkin(skinId, true);
    UserData::setLastUseSkin(skinId);
    // Skin 3 brings character 3 + 44 = 47, while skin 1 maps to character 1.
    const std::int32_t character = skinId == 1 ? 1 : skinId + SkinRule::CHARACTER_OFFSET;
    if (skinId != 1) UserData::setUnLockPlayer(character, true);
    UserData::setCurrentPlayer(character);
    UserData::setLastUsePlayer(character);
}

void SkinPopup::NoDidTouched() { object().setActive(false); }

}  // namespace st
