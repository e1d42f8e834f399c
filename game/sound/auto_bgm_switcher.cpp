/*
 * Maps a scene number to a track and asks the music manager for it, once shortly after start and
 * again on each load the navigator reports. Without a navigator neither is set up.
 */
#include "game/sound/auto_bgm_switcher.h"

#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_no.h"
#include "game/data/util/component_extension.h"
#include "game/frame/scene_navigator.h"
#include "game/sound/bgm_manager.h"

namespace st {

void AutoBGMSwitcher::onStart() {
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (!navigator) return;
    // CurrentSceneNo() is called now, not when the 0.01 seconds are over.
    ComponentExtension::DelayMethod(
        *this, 0.01f, [this](int sceneNo) { ChangeBGM(sceneNo); }, navigator->CurrentSceneNo())
        .Start();
    navigator->OnLoadedScene.subscribe(*this, [this](int sceneNo) { ChangeBGM(sceneNo); });
}

void AutoBGMSwitcher::ChangeBGM(int sceneNo) {
    BGMManager* bgm = BGMManager::Instance();
    if (!bgm) return;
    switch (sceneNo) {
        case SceneNo::GAME: bgm->PlayBGM(AudioName::BGM_IN_GAME); break;
        case SceneNo::RESULT: bgm->PlayBGM(AudioName::BGM_RESULT); break;
        // Going between two scenes that both land here does not restart the title track, since
        // PlayBGM leaves a track alone that is already playing.
        default: bgm->PlayBGM(AudioName::BGM_TITLE); break;
    }
}

}  // namespace st
