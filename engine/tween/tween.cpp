#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"

namespace eng {

Tween& Tween::setEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    // Any negative count becomes -1, which means endless, and 0 becomes 1, so a tween plays at
    // least once.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    // delayLeft_ counts down while delay_ keeps the full value, which Sequence::add needs to shift
    // a nested tween.
    delay_ = delayLeft_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

// A finished tween wakes up only if there is way left to go: one that already stands at its start
// stays finished. One that ended after three loops runs back through all three.
void Tween::playBackwards() {
    if (killed_) return;
    backwards_ = true;
    playing_ = true;
    ++controlSerial_;
    if (finished_ && !atStart()) finished_ = false;
}

void Tween::playForward() {
    if (killed_) return;
    backwards_ = false;
    playing_ = true;
    ++controlSerial_;
    if (finished_ && !atEnd()) finished_ = false;
}

void Tween::pause() {
    playing_ = false;
    ++controlSerial_;
}

void Tween::play() {
    if (killed_) return;
    playing_ = true;
    ++controlSerial_;
}

// With `complete` the tween first plays to its end, callbacks included, unless it has finished or
// its owner is gone. A kill is final, as play and both direction calls return at once afterwards.
void Tween::kill(bool complete) {
    if (killed_) return;
    if (complete && !finished_ && !ownerGone()) {
        // Called from one of its own callbacks: the running step plays on to the end instead, so
        // the placement in progress is not entered twice.
        if (busy_) {
            completeRequested_ = true;
            return;
        }
        finishNow();
    }
    // If a callback interrupted the run to the end, the request is still standing and must not
    // outlive the kill.
    completeRequested_ = false;
    killed_ = true;
    ++controlSerial_;
}

// Time beyond the delay is not lost: with 0.1 s of delay left and a dt of 0.25, the tween moves by
// 0.15. A dt that just uses up the delay still steps by 0, which places the start value.
void Tween::advance(float dt) {
    if (!isPlaying() || !(dt > 0.0f)) return;
    if (delayLeft_ > 0.0f) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return;
        }
        dt -= delayLeft_;
        delayLeft_ = 0.0f;
    }
    step(dt);
}

// Every second Yoyo loop runs mirrored: with a duration of 2, an elapsed time of 0.5 in the second
// loop is position 1.5.
float Tween::loopPosition() const {
    bool mirrored = loopType_ == LoopType::Yoyo && completedLoops_ % 2 == 1;
    return mirrored ? duration() - elapsed_ : elapsed_;
}

bool Tween::atStart() const { return completedLoops_ == 0 && elapsed_ <= 0.0f; }

// An endless tween has a negative loop count and is never at its end.
bool Tween::atEnd() const {
    int loops = effectiveLoops();
    return loops > 0 && completedLoops_ == loops - 1 && elapsed_ >= duration();
}

// An owner that is merely inactive counts as gone too, so hiding an object ends its running tweens
// at the manager's next advance rather than pausing them. Tweens without an owner are not
// affected.
bool Tween::ownerGone() const {
    if (!hasOwner_) return false;
    const SceneObject* o = owner_.get();
    return !o || o->isDestroyPending() || !o->activeInHierarchy();
}

void Tween::place() { goTo(loopPosition(), true); }

// Spends `amount` in the current direction, stopping at each loop boundary to set the value there.
// With a duration of 1, three loops, 0.7 elapsed and an amount of 1.5, the first pass uses 0.3,
// the second 1, and the last 0.2 lands in the third loop.
void Tween::step(float amount) {
    // The earlier value is restored at the end, so that a step started from inside another does
    // not clear the outer one's mark, which kill relies on.
    const bool wasBusy = busy_;
    busy_ = true;
    const unsigned serial = controlSerial_;
    const float d = duration();
    const int loops = effectiveLoops();
    for (;;) {
        // Running to the end walks every remaining loop so each crossing still fires.
        if (completeRequested_) amount = std::numeric_limits<float>::infinity();
        float room = backwards_ ? elapsed_ : d - elapsed_;
        if (amount < room) {
            elapsed_ += backwards_ ? -amount : amount;
            place();
            // If a callback of this placement asked for completion, the loop goes round again, now
            // with endless time.
            if (interrupted(serial) || !completeRequested_) break;
            continue;
        }
        amount -= room;
        // Set outright instead of added up, so no rounding error is left at the boundary.
        elapsed_ = backwards_ ? 0.0f : d;
        place();
        if (interrupted(serial)) break;
        // Backwards the walk ends in loop 0, forwards in the last loop. An endless tween ends only
        // when completion was asked for, and then with the loop it is in.
        bool last = backwards_  ? completedLoops_ == 0
                    : loops > 0 ? completedLoops_ + 1 >= loops
                                : completeRequested_;
        if (last) {
            complete();
            break;
        }
        completedLoops_ += backwards_ ? -1 : 1;
        elapsed_ = backwards_ ? d : 0.0f;
        // Yoyo needs no jump, since the mirrored loop begins at the position where the one before
        // it ended.
        if (loopType_ == LoopType::Restart) {
            // A jump, not a crossing: start values are kept and the loop replays them.
            goTo(backwards_ ? d : 0.0f, false);
            if (interrupted(serial)) break;
        }
        // Endless loops of no length would never use up the time: one loop per advance.
        if (d <= 0.0f && loops < 0 && !completeRequested_) break;
    }
    busy_ = wasBusy;
}

// finished_ is set before the callback, so the callback can already send the tween back with
// playBackwards. The requested kill comes after it, so a tween that was told to complete still
// reports.
void Tween::complete() {
    finished_ = true;
    bool killAfter = completeRequested_;
    completeRequested_ = false;
    // A nested tween reports completion only when its timeline passes its end going forwards.
    if ((!nested_ || !backwards_) && onComplete_) {
        auto callback = onComplete_;  // the callback may replace itself
        callback();
    }
    if (killAfter) {
        killed_ = true;
        ++controlSerial_;
    }
}

// The 0 does not matter: step replaces it with infinity because completeRequested_ is set. The
// delay is dropped so that none of it is left over.
void Tween::finishNow() {
    delayLeft_ = 0.0f;
    completeRequested_ = true;
    step(0.0f);
}

// Brings a nested tween to `total` seconds of its own timeline, all loops included. Without
// callbacks it jumps there; with them it walks from where it stands, so that each crossing on the
// way fires.
void Tween::seekNested(float total, bool firingCallbacks) {
    const float d = duration();
    const int loops = effectiveLoops();
    const float length = nestedLength();
    if (!firingCallbacks) {
        // With d = 2 and three loops, a total of 5 is loop 2 at 1 s. A total of 6 would be loop 3,
        // which does not exist, so the clamp makes it loop 2 at 2 s, its end.
        int k = d > 0.0f ? std::clamp(static_cast<int>(std::floor(total / d)), 0, loops - 1) : 0;
        completedLoops_ = k;
        elapsed_ = std::clamp(total - static_cast<float>(k) * d, 0.0f, std::max(d, 0.0f));
        // A jump does not mark a tween without length as finished, so the next walk still steps
        // through it and completes it.
        finished_ = d > 0.0f && total >= length;
        backwards_ = false;
        goTo(loopPosition(), false);
        return;
    }
    float current = static_cast<float>(completedLoops_) * d + elapsed_;
    // A finished tween that is already there is only placed again; a step would report its
    // completion a second time.
    if (total == current && finished_) {
        goTo(loopPosition(), true);
        return;
    }
    finished_ = false;
    backwards_ = total < current;
    // Both ends are walked to exactly so rounding never leaves a nested tween short of them.
    bool toEnd = backwards_ ? total <= 0.0f : total >= length;
    step(toEnd ? std::numeric_limits<float>::infinity() : std::fabs(total - current));
}

}  // namespace eng
