#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"
#include "game/frame/click_receiver.h"

namespace st {

/// The help overlay before a play: the play begins when its button is pressed, or at once when the
/// tower scene was reached by a retry, from the result screen or before any scene change. Sits on
/// an object that stays active (not the overlay itself); a click on that object also begins.
class GameHelp : public ClickReceiver {
public:
    /// The button that dismisses the overlay.
    eng::Ref<ButtonAssistant> _help;
    /// The overlay.
    eng::Ref<eng::SceneObject> _canvas;

    static void reflect(eng::FieldBinder<GameHelp>& f) {
        f.field("_help", &GameHelp::_help).field("_canvas", &GameHelp::_canvas);
    }

    void onStart() override;
    void OnClick() override;
    /// Begins the play and hides the overlay.
    void GameStart();

    /// Whether arriving from `beforeSceneName` skips the overlay.
    static bool SkipsHelp(const std::string& beforeSceneName);
};

}  // namespace st
