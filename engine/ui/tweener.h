#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/tween/ease.h"

namespace eng {

enum class TweenStyle { Once, Loop, PingPong };

/// Animates a value of its object from `from` to `to` while enabled, on scaled time (a time
/// scale of 0 holds it). Once stops at the end it plays towards and disables itself; Loop starts
/// over; PingPong turns round at each end. `delay` passes first, after a start or a reset.
class Tweener : public Component {
public:
    float duration = 1;
    float delay = 0;
    TweenStyle style = TweenStyle::Once;
    Ease ease = Ease::Linear;

    template <class C>
    static void reflectTweener(FieldBinder<C>& f) {
        f.field("duration", &Tweener::duration)
            .field("delay", &Tweener::delay)
            .field("style", &Tweener::style)
            .field("ease", &Tweener::ease);
    }

    /// Plays from where it is towards `to`.
    void playForward();
    /// Plays from where it is back towards `from`.
    void playReverse();
    /// Back to `from` (the delay starts again), playing forwards.
    void resetToBeginning();
    /// Progress from `from` (0) to `to` (1), before easing.
    float progress() const { return progress_; }
    bool isForward() const { return direction_ > 0; }

    void onStart() override;
    void onUpdate() override;
    void describe(nlohmann::json& out) const override;

protected:
    /// Shows the value at eased progress `t`.
    virtual void apply(float t) = 0;

private:
    void show() { apply(applyEase(ease, progress_)); }

    float progress_ = 0;
    int direction_ = 1;
    float waited_ = 0;
};

}  // namespace eng
