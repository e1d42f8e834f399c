#pragma once

namespace st {

/// The advertising manager's view of a pause (banners shown or hidden with it). The advertising
/// manager implements it; the buttons find it among the loaded scenes.
class AdPauseListener {
public:
    virtual ~AdPauseListener() = default;
    virtual void UpdateAdWithPause(bool isPause) = 0;
};

}  // namespace st
