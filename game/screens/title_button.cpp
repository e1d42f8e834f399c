/*
 * Plays the button sound and moves to the gacha or collection scene. A TitleButtonClick looks for
 * its TitleButton on its own object, then parent by parent, and calls the method its _handler
 * picks; if it finds none, it logs an error and the click does nothing.
 */
#include "game/screens/title_button.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/frame/scene_navigator.h"
#include "game/sound/se_manager.h"

namespace st {

namespace {

void PlayButtonSoundAndMove(const char* scene) {
    // Without a sound manager the move still happens, only silently.
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BUTTON);
    if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(scene);
}

}  // namespace

void TitleButton::OnGachaClick() { PlayButtonSoundAndMove(SceneName::GACHA); }

void TitleButton::OnCollectionClick() { PlayButtonSoundAndMove(SceneName::COLLECTION); }

void TitleButtonClick::OnClick() {
    TitleButton* handlers = nullptr;
    for (eng::SceneObject* o = &object(); o && !handlers; o = o->parent())
        handlers = o->getComponent<TitleButton>();
    if (!handlers) {
        eng::Log::error("TitleButtonClick: no TitleButton above '" + object().path() + "'");
        return;
    }
    // Any value other than Collection goes to the gacha.
    if (_handler == Handler::Collection)
        handlers->OnCollectionClick();
    else
        handlers->OnGachaClick();
}

}  // namespace st
