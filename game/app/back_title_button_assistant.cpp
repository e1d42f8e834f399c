/*
 * Leaves for the title in a fixed order: the base click, then for Location::Game the unpausing,
 * and the scene move last.
 */
#include "game/app/back_title_button_assistant.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/constants/scene_name.h"
#include "game/frame/game_pause_flag.h"
#include "game/frame/scene_navigator.h"
#include "game/services/ad_manager.h"

namespace st {

void BackTitleButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (_location == Location::Game) {
        if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithPause(false);
        // A missing flag is only logged, so the move to the title below still goes ahead.
        if (auto* play = engine().findFirst<GamePauseFlag>())
            play->SetIsPausing(false);
        else
            eng::Log::error("GameManager is nothing");
    }
    // Result and StageSelect come straight here; with no navigator the scene stays as it is.
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::TITLE);
}

}  // namespace st
