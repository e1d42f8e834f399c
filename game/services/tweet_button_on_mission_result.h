#pragma once

#include "game/data/settings/share_location.h"
#include "game/frame/button_assistant.h"

namespace st {

/// The share button of a mission's result: the text follows whether the last mission play was won.
class TweetButtonOnMissionResult : public ButtonAssistant {
public:
    ShareLocation _location = ShareLocation::MissionMiss;

    void onStart() override;
    void OnClick() override;
};

}  // namespace st
