#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/scene.h"
#include "game/frame/singleton_component.h"

namespace st {

/// Every change of scene goes through here: the scene left is remembered, leaving the title is
/// counted, listeners hear of each change just before it and of every completed load by scene number.
/// Lives on "MainManager/SceneNavigator" for the whole run.
class SceneNavigator : public SingletonComponent<SceneNavigator> {
public:
    static constexpr const char* kClassName = "SceneNavigator";

    /// Raised just before each scene change (UserData.Save listens).
    eng::Event<> OnFinishedFadeOut = eng::Event<>::withEmptyHandler();
    /// Raised with the build number of every loaded scene, additive loads and the first scene included.
    eng::Event<int> OnLoadedScene = eng::Event<int>::withEmptyHandler();

    /// Listens to the engine's scene loads; the navigator exists before the first one.
    void Init() override;

    /// Replaces every loaded scene with `setSceneName` at the end of this frame. The name is not
    /// checked: the engine logs and refuses one outside the build, and the current scene stays.
    void MoveScene(const std::string& setSceneName);
    /// MoveScene on the run's navigator; nothing where there is none (a scene run on its own in a test).
    static void MoveTo(const std::string& sceneName);
    /// Loads a scene on top of the loaded ones; nothing is remembered or saved.
    void AddScene(const std::string& sceneName);
    void OnSceneLoaded(eng::Scene& scene, eng::LoadMode mode);

    const std::string& BeforeSceneName() const { return _beforeSceneName; }
    /// The engine's active scene, asked afresh.
    std::string CurrentSceneName() const;
    int CurrentSceneNo() const;
    int TitleCount() const { return _titleCount; }

private:
    std::string _afterSceneName;
    std::string _beforeSceneName;
    int _titleCount = 0;
};

}  // namespace st
