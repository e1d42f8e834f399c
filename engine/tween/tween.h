#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace eng {

class SceneObject;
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

/// A timeline of tweens, intervals and callbacks. Build it before it first advances: additions
/// after that are ignored, and a nested tween's delay, loops and duration are read when it is
/// added (its delay shifts its start; endless loops play once). The sequence's own ease is unused.
///
/// Callbacks fire when the playhead crosses their time, in time order, going forwards or
/// backwards; those at time 0 fire when the sequence starts (its first advance with dt > 0, after
/// the delay). A callback under the playhead when it turns (Yoyo) fires once; a Restart loop
/// fires those at time 0 again. Nested tweens take their start values when the playhead first
/// reaches them and keep them through later loops.
class Sequence : public Tween {
public:
    /// Adds `tween` after everything appended so far.
    Sequence& append(std::shared_ptr<Tween> tween);
    /// Adds `tween` to start together with the last appended item.
    Sequence& join(std::shared_ptr<Tween> tween);
    /// Adds `tween` at an absolute time of the sequence.
    Sequence& insert(float atSeconds, std::shared_ptr<Tween> tween);
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atSeconds, std::function<void()> callback);

    float duration() const override { return duration_; }
    void goTo(float t, bool firingCallbacks) override;
    void resetStart() override;

private:
    struct Item {
        float start;
        std::shared_ptr<Tween> tween;  // or empty for a callback
        std::function<void()> callback;
        float length = 0;
        float local = 0;       // last placement, seconds into the tween
        bool reached = false;  // the playhead got to `start`: start values are taken
        bool parked = false;   // placed at its start while the playhead is before it
        bool stale = false;    // moved without firing: the next firing placement must run it
    };
    void add(float start, std::shared_ptr<Tween> tween);
    void insertItem(Item item);
    bool canAdd() const;
    void placeTweens(float t, bool firingCallbacks, unsigned serial);
    void placeItem(Item& item, float local, bool firingCallbacks);
    void park(Item& item, bool firingCallbacks);
    void killNestedOwnedBy(const SceneObject& root) override;

    std::vector<Item> items_;  // by start time; equal starts keep their order of addition
    float duration_ = 0;
    float lastAppendStart_ = 0;
    float position_ = 0;             // last placement, for callback crossing
    bool placed_ = false;            // placed once: its layout is fixed
    bool pendingAtPosition_ = true;  // callbacks exactly at position_ are still to fire
};

/// Owns and advances every running tween of an engine.
class TweenManager : public EngineService {
public:
    /// The engine's tweens, advanced each frame after the delayed calls.
    static TweenManager& of(Engine& engine) { return engine.service<TweenManager>(); }

    std::shared_ptr<ValueTween<float>> to(std::function<float()> get, std::function<void(float)> set,
                                          float end, float duration, SceneObject* owner = nullptr);
    std::shared_ptr<ValueTween<Vec3>> to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                                         float duration, SceneObject* owner = nullptr);
    std::shared_ptr<ValueTween<Color>> to(std::function<Color()> get, std::function<void(Color)> set,
                                          Color end, float duration, SceneObject* owner = nullptr);

    // Property tweens of an object; the object is the owner.
    std::shared_ptr<Tween> move(SceneObject& target, Vec3 worldEnd, float duration);
    std::shared_ptr<Tween> moveLocal(SceneObject& target, Vec3 localEnd, float duration);
    std::shared_ptr<Tween> scale(SceneObject& target, Vec3 end, float duration);
    std::shared_ptr<Tween> scale(SceneObject& target, float uniformEnd, float duration);
    std::shared_ptr<Tween> rotateLocal(SceneObject& target, Vec3 eulerEnd, float duration);

    /// An empty sequence, played from the next advance on.
    std::shared_ptr<Sequence> sequence(SceneObject* owner = nullptr);

    /// Advances every playing top-level tween by dt scaled seconds; removes killed ones and finished
    /// ones that nothing else holds. Tweens created meanwhile first move on the next advance.
    void advance(float dt);
    /// Kills, without completing, every tween whose owner is in the subtree of `root`.
    void killOwnedBy(const SceneObject& root);
    void killAll();

    void onAnimate(Engine& engine) override;
    void onObjectDeactivated(SceneObject& object) override { killOwnedBy(object); }
    void onShutdown() override { killAll(); }
    std::size_t activeCount() const;

private:
    template <class T>
    std::shared_ptr<T> adopt(std::shared_ptr<T> tween, SceneObject* owner);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace eng
