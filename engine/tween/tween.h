#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace eng {

class SceneObject;
class Sequence;
class TweenManager;

enum class LoopType { Restart, Yoyo };

/// A running animation: one property tween or a sequence of them. Created by TweenManager, which
/// owns it; hold it through std::shared_ptr<Tween> (a killed tween stays a valid, inert object).
/// Tweens advance on scaled time after the frame hooks, so a time scale of 0 stops them.
/// A finished tween stays with its manager while something else holds it, so it can be played
/// again with playBackwards() or playForward(); onComplete fires each time it finishes, in
/// either direction.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    // Settings, chainable; meant to be set before the tween first advances.
    Tween& setEase(Ease ease);
    /// Loops: 1 plays once; -1 repeats without end. Yoyo plays every other loop backwards.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& setDelay(float seconds);
    Tween& onComplete(std::function<void()> callback);

    /// Plays from where it is towards the start (backwards) or the end (forwards), through the
    /// loops already played; also resumes a paused or finished (not killed) tween.
    void playBackwards();
    void playForward();
    void pause();
    void play();
    /// Stops the tween; with complete=true it first jumps to its end state, firing on the way the
    /// callbacks of every remaining loop and onComplete (endless loops stop at the end of the
    /// current one). Called from the tween's own callback, the jump runs once that callback returns.
    void kill(bool complete = false);

    bool isActive() const { return !killed_ && !finished_; }
    bool isPlaying() const { return isActive() && playing_; }
    bool isKilled() const { return killed_; }
    bool isBackwards() const { return backwards_; }
    /// Duration of one loop in seconds, without the delay.
    virtual float duration() const = 0;
    /// Seconds into the current loop.
    float elapsed() const { return elapsed_; }
    /// Loops played to their end (all of them once finished going forwards).
    int completedLoops() const { return finished_ && !backwards_ ? completedLoops_ + 1 : completedLoops_; }
    /// Object whose deactivation or destruction kills the tween (may be empty).
    const Ref<SceneObject>& owner() const { return owner_; }

    // Used by TweenManager and Sequence.
    void advance(float dt);
    /// Places the tween at `t` seconds into one loop (0..duration) going forwards or backwards;
    /// fires callbacks crossed since the last placement. Start values are taken on first use.
    virtual void goTo(float t, bool firingCallbacks) = 0;
    /// Forgets captured start values so the next use takes them again.
    virtual void resetStart() {}

protected:
    friend class TweenManager;
    friend class Sequence;

    // Moves `amount` seconds in the play direction, crossing loop ends and finishing.
    void step(float amount);
    void place();
    void complete();
    void finishNow();
    /// Drives a nested tween to `total` seconds into all of its loops (0..nestedLength()).
    void seekNested(float total, bool firingCallbacks);
    float nestedLength() const { return duration() * static_cast<float>(effectiveLoops()); }
    int effectiveLoops() const { return nested_ && loops_ < 0 ? 1 : loops_; }
    /// Time within the loop as placed: odd Yoyo loops run from the end.
    float loopPosition() const;
    bool atStart() const;
    bool atEnd() const;
    bool ownerGone() const;
    /// Killed, or paused, turned or resumed since `serial`; a requested finish is not stopped.
    bool interrupted(unsigned serial) const {
        return killed_ || (serial != controlSerial_ && !completeRequested_);
    }
    virtual void killNestedOwnedBy(const SceneObject&) {}

    Ease ease_ = Ease::OutQuad;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    float delayLeft_ = 0;
    float elapsed_ = 0;
    int completedLoops_ = 0;  // index of the current loop
    bool backwards_ = false;
    bool playing_ = true;
    bool killed_ = false;
    bool finished_ = false;
    bool nested_ = false;  // inside a sequence: driven by it, not by the manager
    bool hasOwner_ = false;
    bool busy_ = false;  // inside step(): kill(true) is left to it
    bool completeRequested_ = false;
    unsigned controlSerial_ = 0;  // bumped by play/pause/direction/kill, to stop a running step
    Ref<SceneObject> owner_;
    std::function<void()> onComplete_;
};

/// A tween of one value between a start value (read from the getter when it first runs) and an
/// end value.
template <class V>
class ValueTween : public Tween {
public:
    ValueTween(std::function<V()> getter, std::function<void(V)> setter, V end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), duration_(duration) {}

    float duration() const override { return duration_; }
    void goTo(float t, bool) override {
        if (!started_) {
            start_ = getter_();
            started_ = true;
        }
        float p = duration_ <= 0 ? 1.0f : std::clamp(t / duration_, 0.0f, 1.0f);
        setter_(lerp(start_, end_, applyEase(ease_, p)));
    }
    void resetStart() override { started_ = false; }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V start_{};
    V end_;
    float duration_;
    bool started_ = false;
};

}  // namespace eng
