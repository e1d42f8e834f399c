#pragma once

#include "game/frame/button_assistant.h"

namespace st {

/// Back to the title from a paused play, the result screen or the stage select. From the pause menu
/// of a play it also ends the pause of the play and of the advertising first.
class BackTitleButtonAssistant : public ButtonAssistant {
public:
    enum class Location { Game = 0, Result = 1, StageSelect = 2 };

    Location _location = Location::Game;

    static void reflect(eng::FieldBinder<BackTitleButtonAssistant>& f) {
        f.field("_location", &BackTitleButtonAssistant::_location);
    }

    void OnClick() override;
};

}  // namespace st
