/*
 * Answers the continue offer. Yes pauses the music before it asks for the video, and no tells the
 * game manager ContinueGame(false) straight away. A manager without an instance is skipped, and
 * the other steps still run.
 */
#include "ui/video_pop_up_button.h"

#include "audio/bgm_manager.h"
#include "audio/se_manager.h"
#include "data/constants/audio_name.h"
#include "game/game_manager.h"
#include "native/ad_manager.h"

namespace st {

void VideoPopUpButton::OnYesClick() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (BGMManager* bgm = BGMManager::Instance()) bgm->Pause();
    if (AdManager* ads = AdManager::Instance()) ads->ShowVideoAd();
}

void VideoPopUpButton::OnNoClick() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (GameManager* manager = GameManager::Instance()) manager->ContinueGame(false);
}

}  // namespace st
