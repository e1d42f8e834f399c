/*
 * Both answers share the _isChoosed flag. Yes pauses the music and requests the video without
 * continuing the game here; no continues it at once with false.
 */
#include "ui/first_clear_popup.h"

#include "audio/bgm_manager.h"
#include "audio/se_manager.h"
#include "data/constants/audio_name.h"
#include "game/game_manager.h"
#include "native/ad_manager.h"

namespace st {

void FirstClearPopup::OnYesClick() {
    if (_isChoosed) return;
    // Set before the calls below, so a press arriving while they run is already ignored.
    _isChoosed = true;
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (BGMManager* bgm = BGMManager::Instance()) bgm->Pause();
    if (AdManager* ads = AdManager::Instance()) ads->ShowVideoAd();
}

void FirstClearPopup::OnNoClick() {
    if (_isChoosed) return;
    _isChoosed = true;
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (GameManager* manager = GameManager::Instance()) manager->ContinueGame(false);
}

}  // namespace st
