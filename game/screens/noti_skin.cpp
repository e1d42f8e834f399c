/*
 * Hides the badge once skins 2, 3 and 4 are all unlocked, however many coins there are.
 */
#include "game/screens/noti_skin.h"

#include "game/data/user/user_data.h"
#include "game/screens/noti_gacha.h"

namespace st {

void NotiSkin::onUpdate() {
    const bool allOwned = UserData::isUnlockSkin(2) && UserData::isUnlockSkin(3) && UserData::isUnlockSkin(4);
    ShowBadge(*this, UserData::coinCount() >= kSkinPrice && !allOwned);
}

}  // namespace st
