#pragma once

#include "engine/core/component.h"
#include "game/screens/popup_choice.h"

namespace st {

/// The continue offer after a fall: yes watches a rewarded video (whose end continues the play
/// through the game manager), no declines at once.
class VideoPopUpButton : public eng::Component, public PopupChoice {
public:
    void OnYesClick() override;
    void OnNoClick() override;
};

}  // namespace st
