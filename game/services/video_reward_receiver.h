#pragma once

namespace st {

/// What a finished rewarded video goes back to: the play in the tower scene (continue on a rebuilt
/// tower) or the result screen (coins a second time). Those screens' controllers implement it; the
/// advertising manager finds it among the loaded scenes.
class VideoRewardReceiver {
public:
    virtual ~VideoRewardReceiver() = default;
    /// Resumes the music, and grants the reward when `isContinue`.
    virtual void ContinueGame(bool isContinue) = 0;
};

}  // namespace st
