/*
 * Plays the button sound and continues the game with true, where declining the offer in
 * FirstClearPopup passes false.
 */
#include "game/screens/first_clear_after_video.h"

#include "game/data/constants/audio_name.h"
#include "game/sound/se_manager.h"
#include "game/tower/game_manager.h"

namespace st {

void FirstClearAfterVideo::OnGetClick() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (GameManager* manager = GameManager::Instance()) manager->ContinueGame(true);
}

}  // namespace st
