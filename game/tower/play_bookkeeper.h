#pragma once

#include <memory>

namespace eng {
class Atlas;
}

namespace st {

/// What the play must call on the bookkeeper of its scene (the `GameManager`) while it runs: the
/// count-up, the hold, the play's block atlas and whether a video can be offered. What follows an
/// outcome is not here; the play raises `Game::OnPlayOutcome` for that and the bookkeeper follows it.
class PlayBookkeeper {
public:
    /// Counts `score` more points of a play of `mode` (one a frame, as the score counts up).
    virtual void AddScore(int score, int mode) = 0;
    /// Counts `coin` more coins, into the player's total at once.
    virtual void AddCoin(int coin) = 0;
    /// The play loop stops after the count-up while this holds (paused, or held).
    virtual bool HoldsPlay() const = 0;
    /// A play starts: a hold left from before is let go.
    virtual void ReleaseHold() = 0;
    /// The play's block atlas, which every block takes when it starts.
    virtual void UseTileAtlas(std::shared_ptr<eng::Atlas> atlas) = 0;
    /// Whether a rewarded video can be shown now; asks the plug-in on every call.
    virtual bool CanShowVideoAds() = 0;

protected:
    ~PlayBookkeeper() = default;
};

}  // namespace st
