/*
 * Switches the mode and challenge pages by activating their objects, and routes back taps:
 * PageBackButton finds the page above it, whose handler stores a request and has ModeController
 * act on it.
 */
#include "game/screens/mode_pages.h"

#include "engine/core/log.h"
#include "game/data/constants/audio_name.h"
#include "game/data/user/user_data.h"
#include "game/screens/mode_controller.h"
#include "game/sound/se_manager.h"

namespace st {

namespace {

void BackToModePage(std::int32_t request) {
    UserData::setCurrentScene(request);
    if (ModeController* controller = ModeController::Instance()) controller->Move();
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
}

}  // namespace

void ContentMode::Move(bool) { object().setActive(true); }
void ContentMode::MoveOut(bool) { object().setActive(false); }

void ContentTimeAttack::Move(bool) { object().setActive(true); }
void ContentTimeAttack::MoveOut(bool) { object().setActive(false); }
// The state number doubles as the request: Move reads 2 as the way back to the mode page.
void ContentTimeAttack::OnBackToPrevSceneClick() { BackToModePage(ModePage::CHALLENGE_SHOWN); }

void ContentScrollStage::OnBackToPrevSceneClick() { BackToModePage(ModePage::BACK_FROM_MISSION); }

void PageBackButton::onClick() {
    // Starts at the parent and climbs, so the nearest page gets the tap; past the root only a
    // warning is logged.
    for (eng::SceneObject* o = object().parent(); o; o = o->parent()) {
        if (auto* challenge = o->getComponent<ContentTimeAttack>())
            return challenge->OnBackToPrevSceneClick();
        if (auto* mission = o->getComponent<ContentScrollStage>()) return mission->OnBackToPrevSceneClick();
    }
    eng::Log::warning("PageBackButton: no page above '" + object().path() + "'");
}

}  // namespace st
