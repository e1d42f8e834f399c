#pragma once

#include "engine/core/component.h"

namespace st {

/// Chooses the music of each scene: the tower's own, the result's own, the title's for the rest.
/// Made by the music manager on its object.
class AutoBGMSwitcher : public eng::Component {
public:
    /// Handles the scene it starts in (shortly after, by game time) and follows every later load.
    void onStart() override;
    void ChangeBGM(int sceneNo);
};

}  // namespace st
