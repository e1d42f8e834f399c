#pragma once

namespace st {

/// The pause flag of the play in progress, as the pause menu's buttons clear it. The tower scene's
/// game manager implements it; the buttons find it among the loaded scenes.
class GamePauseFlag {
public:
    virtual ~GamePauseFlag() = default;
    virtual void SetIsPausing(bool isPausing) = 0;
};

}  // namespace st
