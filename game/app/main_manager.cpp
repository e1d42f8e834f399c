#include "game/app/main_manager.h"

#include "engine/core/engine.h"
#include "game/data/user/user_data.h"
#include "game/data/util/scene_object_extension.h"
#include "game/frame/scene_navigator.h"
#include "game/screens/save_notice.h"
#include "game/screens/screen_keys.h"
#include "game/services/ad_manager.h"
#include "game/services/common_native_manager.h"
#include "game/services/ranking_manager.h"
#include "game/services/share_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"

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
        if (AdManager* ads = native->addComponent<AdManager>()) {
            // The music waits while an interstitial covers the game.
            ads->OnStartInterstial.subscribe([] {
                if (BGMManager* bgm = BGMManager::Instance()) bgm->Pause();
            });
            ads->OnFinishInterstial.subscribe([] {
                if (BGMManager* bgm = BGMManager::Instance()) bgm->Resume();
            });
        }
    }

    if (SceneNavigator* navigator = SceneNavigator::Instance())
        navigator->OnFinishedFadeOut.subscribe([] { UserData::Save(); });

    // Here rather than as a child: it makes its banner only when a save fails.
    object().addComponent<SaveNotice>();
    object().addComponent<ScreenKeys>();
}

void MainManager::onAppPause(bool pauseStatus) {
    if (pauseStatus) UserData::Save();
}

void MainManager::onAppQuit() { UserData::Save(); }

}  // namespace st
