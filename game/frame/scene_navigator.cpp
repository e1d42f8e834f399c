#include "game/frame/scene_navigator.h"

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "game/data/constants/scene_name.h"

namespace st {

void SceneNavigator::Init() {
    engine().sceneLoaded().subscribe(
        *this, [this](eng::Scene& scene, eng::LoadMode mode) { OnSceneLoaded(scene, mode); });
}

void SceneNavigator::MoveScene(const std::string& setSceneName) {
    _afterSceneName = setSceneName;
    _beforeSceneName = CurrentSceneName();
    if (_beforeSceneName == SceneName::TITLE) _titleCount++;
    // A pause stops time; it must never outlive the screen it was made on.
    engine().time().setTimeScale(1);
    OnFinishedFadeOut.raise();
    engine().loadScene(_afterSceneName);
    // Memory is owned, not collected: dropping unused cached assets is all there is to force.
    eng::Resources::of(engine()).releaseUnused();
}

void SceneNavigator::MoveTo(const std::string& sceneName) {
    if (SceneNavigator* navigator = Instance()) navigator->MoveScene(sceneName);
}

void SceneNavigator::AddScene(const std::string& sceneName) {
    engine().loadScene(sceneName, eng::LoadMode::Additive);
}

void SceneNavigator::OnSceneLoaded(eng::Scene& scene, eng::LoadMode mode) {
    (void)mode;
    OnLoadedScene.raise(scene.buildIndex());
}

std::string SceneNavigator::CurrentSceneName() const {
    const eng::Scene* scene = engine().activeScene();
    return scene ? scene->name() : std::string();
}

int SceneNavigator::CurrentSceneNo() const {
    const eng::Scene* scene = engine().activeScene();
    return scene ? scene->buildIndex() : -1;
}

}  // namespace st
