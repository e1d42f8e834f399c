/*
 * Pauses the tower scene through one path: a tap or a move to the background calls ChangeState,
 * which picks the panel and hands the rest to ApplyPause. Passing false undoes the same steps.
 */
#include "game/screens/pause_button_assistant.h"

#include "engine/core/engine.h"
#include "game/data/user/user_data.h"
#include "game/services/ad_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/tower/game_manager.h"
#include "game/tower/scene_visibility.h"

namespace st {

void PauseButtonAssistant::ApplyPause(eng::Engine& engine, bool isPause,
                                      const std::function<void()>& showPanels) {
    engine.time().setTimeScale(isPause ? 0.0f : 1.0f);
    showPanels();
    // Each manager is optional; a missing one skips its step.
    if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithPause(isPause);
    if (BGMManager* bgm = BGMManager::Instance()) {
        if (isPause)
            bgm->Pause();
        else
            bgm->Resume();
    }
    if (GameManager* manager = GameManager::Instance()) manager->isPausing = isPause;
}

void PauseButtonAssistant::onStart() {
    // Whatever the outcome, the end of a play brings back the play's advertising layout.
    if (GameManager* manager = GameManager::Instance())
        manager->OnGameEnd.subscribe(*this, [](bool) {
            if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithPause(false);
        });
}

void PauseButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    ChangeState(true);
}

void PauseButtonAssistant::ChangeState(bool isPause) {
    // ApplyPause calls the lambda before it returns, so capturing by reference holds.
    ApplyPause(engine(), isPause, [&] {
        const bool mission = UserData::getCurrentGameStage() >= 1;
        // Both panels are set each time, so resuming hides both and a mission pause (stage 1 and
        // up) also hides the normal one.
        setShown(_canvas, mission && isPause);
        setShown(_canvasNormal, !mission && isPause);
    });
}

void PauseButtonAssistant::onAppPause(bool paused) {
    if (!paused) return;  // back in front the player resumes with the button
    if (shown(_canvas) || shown(_popup) || shown(_popup1) || shown(_popup2)) return;
    ChangeState(true);
}

}  // namespace st
