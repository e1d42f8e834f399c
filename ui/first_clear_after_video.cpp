/*
 * Plays the button sound, then continues the game with true, where a refusal in FirstClearPopup
 * passes false.
 */
#include "ui/first_clear_after_video.h"

#include "audio/se_manager.h"
#include "data/constants/audio_name.h"
#include "game/game_manager.h"

namespace st {

void FirstClearAfterVideo::OnGetClick() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (GameManager* manager = GameManager::Instance()) manager->ContinueGame(true);
}

}  // namespace st
