/*
 * Dresses a stage tile once on start from the stored clears, and on a tap stores the stage and
 * moves to the game scene. Clears made after the start do not show until the tile starts again.
 */
#include "game/screens/stage_frame.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/scene_navigator.h"
#include "game/sound/se_manager.h"

namespace st {

// Stage 5 is playable once stage 4 is stored as cleared; stage 1 has none before it to ask about.
bool StageFrame::IsPlayable(std::int32_t stageId) {
    return stageId == 1 || UserData::isUnlockStage(stageId - 1);
}

void StageFrame::onStart() {
    if (_label) _label->text = StringUtility::FormatWith("{0}", std::to_string(_stageId));
    const bool playable = IsPlayable(_stageId);
    ShowPicture(playable);
    const float alpha = playable ? 1.0f : kLockedAlpha;
    if (auto* sprite = object().getComponent<eng::Sprite>()) sprite->setAlpha(alpha);
    if (auto* label = object().getComponentInChildren<eng::Label>(true)) label->setAlpha(alpha);
    if (auto* button = object().getComponent<eng::Button>()) {
        // ShowPicture has already given the button its normal picture, so the refresh comes after
        // both that and the enabled state are settled.
        button->isEnabled = playable;
        button->refresh();
    }
}

// For stage 5, "stage_tile_{0}" becomes "stage_tile_5_lock", "stage_tile_5" or
// "stage_tile_5_clear". The lock is tested first, so it wins over a stored clear.
void StageFrame::ShowPicture(bool playable) {
    if (_pictureFormat.empty()) return;
    std::string name = StringUtility::FormatWith(_pictureFormat, std::to_string(_stageId));
    if (!playable)
        name += "_lock";
    else if (UserData::isUnlockStage(_stageId))
        name += "_clear";
    if (auto* sprite = object().getComponent<eng::Sprite>()) sprite->spriteName = name;
    // The button puts its normal picture back on the sprite, so it takes the same one.
    if (auto* button = object().getComponent<eng::Button>()) button->normalSprite = name;
}

void StageFrame::OnBallFrameClick() {
    if (_stageId == 0) return;
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    // Mode and stage are stored before the move, so they are in place when the game scene starts.
    UserData::setCurrentGameMode(0);
    UserData::setCurrentGameStage(_stageId);
    SceneNavigator::MoveTo(SceneName::GAME);
}

}  // namespace st
