/*
 * Returns the player to the title scene on a click, first lifting the pause when the button
 * belongs to the game scene.
 */
#include "app/back_title_button_assistant.h"

#include "app/ad_pause_listener.h"
#include "app/game_pause_flag.h"
#include "app/scene_navigator.h"
#include "data/constants/scene_name.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace st {

void BackTitleButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    if (_location == Location::Game) {
        if (auto* ads = engine().findFirst<AdPauseListener>())
            ads->UpdateAdWithPause(false);
        else
            eng::Log::error("AdManager is nothing");
        if (auto* play = engine().findFirst<GamePauseFlag>())
            play->SetIsPausing(false);
        else
            eng::Log::error("GameManager is nothing");
    }
    // Reached even when the lookups above found nothing; without a navigator the scene stays as it
    // is.
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::TITLE);
}

}  // namespace st
