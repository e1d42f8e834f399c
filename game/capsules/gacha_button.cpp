/*
 * Connects the capsule machine's buttons to their actions. A GachaButtonClick finds the
 * GachaButton above it and calls the handler it is set to; that handler passes play and close to
 * the GachaController, or leaves the scene itself. Leaving depends on a clock that GachaButton
 * advances each frame.
 */
#include "game/capsules/gacha_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/capsules/gacha_controller.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/sound/se_manager.h"

namespace st {

namespace {

void PlayButtonSound() {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
}

}  // namespace

// The clock starts at 0 with the component and is not reset, so the lock on leaving applies once.
void GachaButton::onUpdate() { _timeCount += engine().time().deltaTime(); }

int GachaButton::MapReturnPage(int page) {
    switch (page) {
        case 1: return 0;
        case 2: return 3;
        case 5: return 7;
        default: return page;
    }
}

void GachaButton::OnGachaBodyClick() {
    if (GachaController* controller = GachaController::Instance())
        controller->playGachaMachine();
    else
        eng::Log::error("GachaButton: no GachaController in the scene");
}

void GachaButton::OnCloseResultClick() {
    PlayButtonSound();
    if (GachaController* controller = GachaController::Instance()) controller->closeResult();
}

void GachaButton::OnBackToPrevSceneClick() {
    if (_timeCount < BACK_LOCK_SECONDS) return;
    PlayButtonSound();
    // The page is stored before the move is requested, so mode select can read the new value when
    // it opens. A stored 2, for example, becomes 3.
    UserData::setCurrentScene(MapReturnPage(UserData::getCurrentScene()));
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (!navigator) return;
    // A machine opened first (tools, tests) has no scene before it: the title is the way out.
    const std::string before = navigator->BeforeSceneName();
    navigator->MoveScene(before.empty() ? std::string(SceneName::TITLE) : before);
}

void GachaButtonClick::OnClick() {
    GachaButton* handlers = nullptr;
    // The walk starts at the button's own object and stops at the first match, so handlers on the
    // same object win over those of a parent.
    for (eng::SceneObject* o = &object(); o && !handlers; o = o->parent())
        handlers = o->getComponent<GachaButton>();
    if (!handlers) {
        eng::Log::error("GachaButtonClick: no GachaButton above '" + object().path() + "'");
        return;
    }
    switch (_handler) {
        case Handler::GachaBody: handlers->OnGachaBodyClick(); break;
        case Handler::CloseResult: handlers->OnCloseResultClick(); break;
        case Handler::BackToPrevScene: handlers->OnBackToPrevSceneClick(); break;
    }
}

}  // namespace st
