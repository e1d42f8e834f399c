#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/singleton_component.h"
#include "game/screens/mode_pages.h"

namespace st {

/// The mode-select sub-screen number ("key_current_scene"): before the scene shows a page it holds a
/// request, afterwards the state of the page shown. Other scenes write a request and open the scene.
struct ModePage {
    /// Request: the mode page (the title's start button).
    static constexpr std::int32_t OPEN_MODE = 0;
    /// State: the mode page is shown. As a request: the challenge page.
    static constexpr std::int32_t MODE_SHOWN = 1;
    /// State: the challenge page is shown. As a request: the mode page (back from the challenge).
    static constexpr std::int32_t CHALLENGE_SHOWN = 2;
    /// Request: the challenge page again (back from the collection or the capsule machine).
    static constexpr std::int32_t REOPEN_CHALLENGE = 3;
    /// Request: the mission page (mission button, result screen, pause menu).
    static constexpr std::int32_t OPEN_MISSION = 4;
    /// State: the mission page is shown.
    static constexpr std::int32_t MISSION_SHOWN = 5;
    /// Request: the mode page (back from the mission page).
    static constexpr std::int32_t BACK_FROM_MISSION = 6;
    /// Request and state: the mission page again (back from the collection or the capsule machine).
    static constexpr std::int32_t REOPEN_MISSION = 7;
};

/// Shows one page of mode select at a time, the one the stored sub-screen number asks for, and
/// stores the state of the page shown. The scene is rebuilt on every visit; the page lives in the
/// player data.
class ModeController : public SingletonComponent<ModeController> {
public:
    static constexpr const char* kClassName = "ModeController";

    eng::Ref<ContentMode> _mode;
    /// An alternative mode page that is never shown; every page change hides it.
    eng::Ref<ContentMode> _modeJP;
    eng::Ref<ContentTimeAttack> _challenge;
    eng::Ref<ContentScrollStage> _mission;
    eng::Ref<eng::SceneObject> _btnCollection;
    /// The sub-screen number read by the last Move.
    std::int32_t currentScene = 0;

    static void reflect(eng::FieldBinder<ModeController>& f) {
        f.field("_mode", &ModeController::_mode)
            .field("_modeJP", &ModeController::_modeJP)
            .field("_challenge", &ModeController::_challenge)
            .field("_mission", &ModeController::_mission)
            .field("_btnCollection", &ModeController::_btnCollection)
            .field("currentScene", &ModeController::currentScene);
    }

    void onStart() override { Move(); }
    /// Shows the page the stored number asks for and stores the state shown; a state or an unknown
    /// number changes nothing.
    void Move();

private:
    void ShowMode();
    void ShowChallenge();
    void ShowMission();
};

}  // namespace st
