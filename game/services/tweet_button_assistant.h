#pragma once

#include "game/data/settings/share_location.h"
#include "game/frame/button_assistant.h"

namespace st {

/// Shares from the place set in the scene.
class TweetButtonAssistant : public ButtonAssistant {
public:
    ShareLocation _location = ShareLocation::Title;

    static void reflect(eng::FieldBinder<TweetButtonAssistant>& f) {
        f.field("_location", &TweetButtonAssistant::_location);
    }

    void OnClick() override;
};

}  // namespace st
