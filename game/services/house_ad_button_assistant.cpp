#include "game/services/house_ad_button_assistant.h"

#include "game/data/user/user_data.h"
#include "game/services/ad_manager.h"
#include "game/services/common_native_manager.h"

namespace st {

bool HouseAdButtonAssistant::ShowsNewBadge(const DotNetDate& lastPressed, const DotNetDate& now) {
    // Whole days, truncated towards zero as a time span counts them: a press in the future is 0 days.
    std::int64_t days = (now.ticks - lastPressed.ticks) / DotNetDate::kTicksPerDay;
    return days > AdManager::INTERVAL_MOREAPPS_LASTVIEW - 1;
}

void HouseAdButtonAssistant::onStart() {
    if (_newBadge)
        _newBadge->setActive(ShowsNewBadge(UserData::TimeOfPushedHouseAdButton(), DotNetDate::Now()));
}

void HouseAdButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (_newBadge) _newBadge->setActive(false);
    UserData::TimeOfPushedHouseAdButton(DotNetDate::Now());
    if (CommonNativeManager* common = CommonNativeManager::Instance()) common->ShowCommonWeb();
}

}  // namespace st
