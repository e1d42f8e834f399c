/*
 * Maps the stored sub-screen number to one visible page, then stores the state that page stands
 * for. Each Show method sets all four pages, so it doesn't matter which one was visible before.
 * Move runs at scene start and again after a button writes a request.
 */
#include "game/screens/mode_controller.h"

#include "game/data/user/user_data.h"

namespace st {

namespace {

template <class Page>
void SetShown(const eng::Ref<Page>& page, bool shown) {
    if (!page) return;
    if (shown)
        page->Move(false);
    else
        page->MoveOut(false);
}

void SetActive(const eng::Ref<eng::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// The mission page has no Move and MoveOut pair, so its object is switched directly.
void SetActive(const eng::Ref<ContentScrollStage>& page, bool active) {
    if (page) page->object().setActive(active);
}

}  // namespace

// The stored number changes meaning once a page is shown: 0 shows the mode page and stores 1, and
// a second call would read that 1 as a request for the challenge page. Call it once per request.
void ModeController::Move() {
    currentScene = UserData::getCurrentScene();
    switch (currentScene) {
        case ModePage::OPEN_MODE:
        case ModePage::CHALLENGE_SHOWN:
        case ModePage::BACK_FROM_MISSION:
            ShowMode();
            UserData::setCurrentScene(ModePage::MODE_SHOWN);
            SetActive(_btnCollection, true);
            break;
        case ModePage::MODE_SHOWN:
        case ModePage::REOPEN_CHALLENGE:
            ShowChallenge();
            UserData::setCurrentScene(ModePage::CHALLENGE_SHOWN);
            SetActive(_btnCollection, true);
            break;
        case ModePage::OPEN_MISSION:
            ShowMission();
            UserData::setCurrentScene(ModePage::MISSION_SHOWN);
            SetActive(_btnCollection, false);
            break;
        case ModePage::REOPEN_MISSION:
            // Stays a request: leaving for the collection and back keeps asking for this page.
            ShowMission();
            SetActive(_btnCollection, false);
            break;
        // MISSION_SHOWN and unknown numbers leave the pages and the stored number alone.
        default: break;
    }
}

void ModeController::ShowMode() {
    SetShown(_mode, true);
    SetShown(_modeJP, false);
    SetShown(_challenge, false);
    SetActive(_mission, false);
}

void ModeController::ShowChallenge() {
    SetShown(_mode, false);
    SetShown(_modeJP, false);
    SetShown(_challenge, true);
    SetActive(_mission, false);
}

void ModeController::ShowMission() {
    SetShown(_mode, false);
    SetShown(_modeJP, false);
    SetShown(_challenge, false);
    SetActive(_mission, true);
}

}  // namespace st
