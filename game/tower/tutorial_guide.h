#pragma once

namespace st {

/// What the tower's play loop needs of the tutorial overlay: its step and the calls that move it
/// on. The overlay itself (`Tutorial`) belongs to the in-game interface, which sits above the
/// tower; it implements this.
class TutorialGuide {
public:
    virtual ~TutorialGuide() = default;
    /// 0, 1 and 2 during the three guided taps, 3 when the guide is over.
    virtual int TutoritalIndex() const = 0;
    virtual void ShowTutorial() = 0;
    virtual void Show2nd() = 0;
    virtual void Show3rd() = 0;
    virtual void HideTutorial() = 0;
};

}  // namespace st
