#pragma once

#include <functional>

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The tower scene's pause button. Pausing stops the game clock, shows the pause panel of the kind
/// of play, switches the advertising to its pause layout, pauses the music and sets the game
/// manager's pause flag; sending the app to the background does the same unless an overlay shows.
class PauseButtonAssistant : public ButtonAssistant {
public:
    /// The pause panel of a mission play.
    eng::Ref<eng::SceneObject> _canvas;
    /// The pause panel of a mode play (endless or time attack).
    eng::Ref<eng::SceneObject> _canvasNormal;
    /// Overlays during which the background does not pause.
    eng::Ref<eng::SceneObject> _popup;
    eng::Ref<eng::SceneObject> _popup1;
    eng::Ref<eng::SceneObject> _popup2;

    static void reflect(eng::FieldBinder<PauseButtonAssistant>& f) {
        f.field("_canvas", &PauseButtonAssistant::_canvas)
            .field("_canvasNormal", &PauseButtonAssistant::_canvasNormal)
            .field("_popup", &PauseButtonAssistant::_popup)
            .field("_popup1", &PauseButtonAssistant::_popup1)
            .field("_popup2", &PauseButtonAssistant::_popup2);
    }

    void onStart() override;
    void OnClick() override;
    void onAppPause(bool paused) override;
    void ChangeState(bool isPause);

    /// The pause steps both pause buttons share, in order: the clock, `showPanels`, the advertising
    /// layout, then the music and the game manager's flag.
    static void ApplyPause(eng::Engine& engine, bool isPause, const std::function<void()>& showPanels);
};

}  // namespace st
