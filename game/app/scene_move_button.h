#pragma once

#include <string>

#include "game/frame/button_assistant.h"

namespace st {

/// Moves to the scene `sceneName` through the navigator: the title's way into screens that have no
/// entrance of their own yet, and into the engine's demonstration scenes.
class SceneMoveButton : public ButtonAssistant {
public:
    std::string sceneName;

    static void reflect(eng::FieldBinder<SceneMoveButton>& f) {
        f.field("sceneName", &SceneMoveButton::sceneName);
    }

    void OnClick() override;
};

}  // namespace st
