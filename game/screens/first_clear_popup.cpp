/*
 * Both answers share _isChoosed, which is set before any other work and not cleared here.
 * Declining continues the game at once with false, while accepting pauses the music, requests the
 * video and leaves continuing to other code.
 */
#include "game/screens/first_clear_popup.h"

#include "game/data/constants/audio_name.h"
#include "game/services/ad_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"
#include "game/tower/game_manager.h"

namespace st {

void FirstClearPopup::OnYesClick() {
    if (_isChoosed) return;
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
