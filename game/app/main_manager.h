#pragma once

#include "game/frame/singleton_component.h"

namespace st {

/// The root of the long-lived services: made by code before the first scene, it creates the scene
/// navigator, the audio managers and the native managers as its children and keeps them for the whole
/// run. It writes the player data before every scene change, on going to the background and on quit,
/// and carries the SaveNotice that tells the player, over every scene, when that fails.
class MainManager : public SingletonComponent<MainManager> {
public:
    static constexpr const char* kClassName = "MainManager";

    /// A new object "MainManager" carrying a MainManager, in the live engine. Called once per run,
    /// before the first scene loads.
    static void CreateSelf();

    void Init() override;
    void onAppPause(bool pauseStatus) override;
    void onAppQuit() override;
};

}  // namespace st
