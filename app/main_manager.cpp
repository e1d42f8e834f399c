/*
 * Builds the tree of long-lived services and saves the player data at the moments it could be
 * lost. CreateSelf adds the component to a new object, which leads to Init; Init then hangs the
 * navigator, audio and native managers on child objects, in order of dependency. Saving hangs on
 * three events: a finished fade-out, a pause and a quit.
 */
#include "app/main_manager.h"

#include "app/frame/scene_navigator.h"
#include "audio/bgm_manager.h"
#include "audio/se_manager.h"
#include "data/user/user_data.h"
#include "data/util/scene_object_extension.h"
#include "engine/core/engine.h"
#include "native/ad_manager.h"
#include "native/common_native_manager.h"
#include "native/ranking_manager.h"
#include "native/share_manager.h"

namespace st {

void MainManager::CreateSelf() {
    eng::Engine* engine = eng::Engine::current();
    if (!engine) {
        eng::Log::error("MainManager: no engine to create the managers in");
        return;
    }
    engine->createObject("MainManager")->addComponent<MainManager>();
}

void MainManager::Init() {
    // Marked before the children are made, so the root is already persistent when the managers
    // start their own Init.
    engine().markPersistent(object());
    engine().time().setTimeScale(1);
    engine().time().setTargetFrameRate(60);

    // Each manager initialises as it is added, so it may use the ones added before it.
    if (eng::SceneObject* navigator = SceneObjectExtension::CreateChild(object(), "SceneNavigator"))
        navigator->addComponent<SceneNavigator>();

    if (eng::SceneObject* audio = SceneObjectExtension::CreateChild(object(), "AudioManager")) {
        audio->addComponent<BGMManager>();
        audio->addComponent<SEManager>();
    }

    // The advertising manager comes last: it uses all the others.
    if (eng::SceneObject* native = SceneObjectExtension::CreateChild(object(), "NativeManager")) {
        native->addComponent<CommonNativeManager>();
        native->addComponent<RankingManager>();
        native->addComponent<ShareManager>();
        native->addComponent<AdManager>();
    }

    // Subscribed once per run, because Init runs once for this persistent object. The handler
    // captures nothing, so it does not depend on this object's lifetime.
    if (SceneNavigator* navigator = SceneNavigator::Instance())
        navigator->OnFinishedFadeOut.subscribe([] { UserData::Save(); });
}

// Coming back to the foreground (false) writes nothing.
void MainManager::onAppPause(bool pauseStatus) {
    if (pauseStatus) UserData::Save();
}

void MainManager::onAppQuit() { UserData::Save(); }

}  // namespace st
