/*
 * Carries out the result screen's button presses and the return from a rewarded video. A
 * ResultButtonHandler forwards its click to the one ResultButton instance, with _handler choosing
 * the method. The coin offer runs in two steps: OnYesClick pauses the music and asks for the
 * video, and ContinueGame later resumes the music and, on success, adds the play's coins to the
 * user's total.
 */
#include "game/screens/result_button.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/data/settings/cache_data.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/screens/result_controller.h"
#include "game/services/ad_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"

namespace st {
namespace {

void PlayButtonSound() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
}

}  // namespace

void ResultButton::OnGachaClick() {
    PlayButtonSound();
    SceneNavigator::MoveTo(SceneName::GACHA);
}

void ResultButton::OnCollectionClick() {
    PlayButtonSound();
    // After a mission the way back leads to the stage list rather than the characters.
    if (UserData::getCurrentGameStage() != 0) {
        // Any stage but 0 counts as a mission, as in ResultController::ShowPanels. The page is
        // stored before the move to the mode select is requested.
        UserData::setCurrentScene(MISSION_PAGE);
        SceneNavigator::MoveTo(SceneName::MODE_SELECT);
    } else {
        SceneNavigator::MoveTo(SceneName::COLLECTION);
    }
}

void ResultButton::OnYesClick() {
    PlayButtonSound();
    // The offer pop-up stays open here, since ContinueGame hides it and resumes the music whatever
    // the result.
    if (BGMManager* bgm = BGMManager::Instance()) bgm->Pause();
    if (AdManager* ads = AdManager::Instance()) ads->ShowVideoAd();
}

void ResultButton::OnNoClick() {
    PlayButtonSound();
    if (_firstGetCoinPopUp) _firstGetCoinPopUp->setActive(false);
}

void ResultButton::OnCloseClick() {
    PlayButtonSound();
    if (_getCoinSuccessPopUp) _getCoinSuccessPopUp->setActive(false);
}

// Only the coins, their labels and the success pop-up depend on the result; a video that earned
// nothing still closes the offer.
void ResultButton::ContinueGame(bool result) {
    if (BGMManager* bgm = BGMManager::Instance()) bgm->Resume();
    if (result) {
        // Widened, so a full purse stays full rather than wrapping.
        const std::int64_t sum = std::int64_t{UserData::coinCount()} + CacheData::Entity().CurrentCoin;
        // With 2147483640 coins saved and 20 earned, the 64-bit sum is 2147483660, and the minimum
        // brings it down to 2147483647 before the narrowing cast.
        const auto total = static_cast<std::int32_t>(std::min<std::int64_t>(sum, INT32_MAX));
        UserData::coinCount(total);
        // The price itself is enough: 42 coins plus 8 make 50 and show the sprite. Below it the
        // alpha is left as it was.
        if (total >= ResultController::GACHA_CONDITION_COIN && _canUseGachaSprite)
            _canUseGachaSprite->setAlpha(1.0f);
        if (_getCoinSuccessPopUp) _getCoinSuccessPopUp->setActive(true);
        // The labels take the capped total that was just stored, so the screen and the user data
        // agree.
        for (const eng::Ref<eng::Label>* label : {&_totalCoinLabel, &_totalCoinLabelOthers, &_mainCoinLabel})
            if (*label) (*label)->text = std::to_string(total);
    }
    if (_firstGetCoinPopUp) _firstGetCoinPopUp->setActive(false);
}

// Without a ResultButton instance the click does nothing and makes no sound, because the sound is
// played inside the handlers.
void ResultButtonHandler::OnClick() {
    ResultButton* result = ResultButton::Instance();
    if (!result) return;
    switch (_handler) {
        case Handler::Gacha: result->OnGachaClick(); break;
        case Handler::Collection: result->OnCollectionClick(); break;
        case Handler::Yes: result->OnYesClick(); break;
        case Handler::No: result->OnNoClick(); break;
        case Handler::Close: result->OnCloseClick(); break;
        default:
            eng::Log::error("ResultButtonHandler: unknown handler " +
                            std::to_string(static_cast<int>(_handler)) + " on '" + object().path() + "'");
    }
}

}  // namespace st
