/*
 * Turns the two answers of the continue offer into calls on the sound, music, advertising and game
 * managers. Each manager is looked up at the press and skipped when absent.
 */
#include "game/screens/video_pop_up_button.h"

#include "game/data/constants/audio_name.h"
#include "game/services/ad_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"
#include "game/tower/game_manager.h"

namespace st {

void VideoPopUpButton::OnYesClick() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    // The music is paused before the video is asked for; this class does not resume it.
    if (BGMManager* bgm = BGMManager::Instance()) bgm->Pause();
    if (AdManager* ads = AdManager::Instance()) ads->ShowVideoAd();
}

void VideoPopUpButton::OnNoClick() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    // False is also the value that a failed video passes on in AdManager::FinishedPlayingMovieAd.
    if (GameManager* manager = GameManager::Instance()) manager->ContinueGame(false);
}

}  // namespace st
