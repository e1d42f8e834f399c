/*
 * Shows the overlay at start and funnels every way past it, whether the button, a click on this
 * object or an immediate skip, into GameStart().
 */
#include "game/screens/game_help.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/constants/scene_name.h"
#include "game/frame/scene_navigator.h"
#include "game/tower/game_manager.h"

namespace st {

// An empty name means no earlier scene is known; onStart() also passes one when there is no
// navigator, so the play then begins without help.
bool GameHelp::SkipsHelp(const std::string& beforeSceneName) {
    return beforeSceneName.empty() || beforeSceneName == SceneName::GAME ||
           beforeSceneName == SceneName::RESULT;
}

void GameHelp::onStart() {
    // Comes before the skip check, since GameStart() hides the overlay again; in the other order a
    // skipped overlay would stay visible over the play.
    if (_canvas) _canvas->setActive(true);
    ButtonAssistant* help = _help.get();
    if (help) help->onClick.subscribe(*this, [this] { GameStart(); });
    const SceneNavigator* navigator = SceneNavigator::Instance();
    if (SkipsHelp(navigator ? navigator->BeforeSceneName() : std::string())) {
        GameStart();
    } else if (!help) {
        // Nothing could close the overlay: better a play without help than none.
        eng::Log::error("GameHelp: no help button on '" + object().path() + "'; the play begins at once");
        GameStart();
    }
}

void GameHelp::OnClick() { GameStart(); }

void GameHelp::GameStart() {
    if (GameManager* manager = GameManager::Instance()) manager->Begin();
    if (_canvas) _canvas->setActive(false);
}

}  // namespace st
