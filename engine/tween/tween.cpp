/*
 * Moves values over time with single tweens, sequences that hold tweens and callbacks on one
 * timeline, and a manager that advances the top-level ones. Time enters through advance, which
 * uses up the delay; step then walks loop by loop and sets the value through goTo. A sequence's
 * goTo drives its children through seekNested, which either jumps or goes back into step.
 * Callbacks may pause, turn or kill a tween in the middle of this, so the control methods raise
 * controlSerial_, and running code passes the number it began with to interrupted to learn whether
 * it must stop.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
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

bool Sequence::canAdd() const {
    if (placed_) Log::warning("Sequence: items added after it started playing are ignored");
    return !placed_;
}

// An item goes after those with the same start, so items at one moment keep the order they were
// added in.
void Sequence::insertItem(Item item) {
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float start, const Item& i) { return start < i.start; });
    items_.insert(at, std::move(item));
}

// Marking the tween nested makes the manager stop driving it and drop it from its list. The
// tween's own delay moves its start: start 1, delay 0.5 and length 2 give an item at 1.5 and a
// sequence at least 3.5 long.
void Sequence::add(float start, std::shared_ptr<Tween> tween) {
    if (!tween || tween.get() == this || tween->nested_) {
        Log::warning("Sequence: a tween must be new and not already in a sequence");
        return;
    }
    tween->nested_ = true;
    // Values in braces are evaluated from left to right, so delay_ is read before the pointer is
    // moved away.
    Item item{std::max(0.0f, start) + tween->delay_, std::move(tween), {}};
    // Taken once, so loops set on the tween later do not lengthen its place in the sequence.
    item.length = item.tween->nestedLength();
    duration_ = std::max(duration_, item.start + item.length);
    insertItem(std::move(item));
}

// Remembers where the tween starts, so that join can put others beside it. After appending 2 s and
// then 1 s to an empty sequence, a joined tween starts at 2, together with the second one.
Sequence& Sequence::append(std::shared_ptr<Tween> tween) {
    if (!canAdd()) return *this;
    lastAppendStart_ = duration_;
    add(duration_, std::move(tween));
    return *this;
}

Sequence& Sequence::join(std::shared_ptr<Tween> tween) {
    if (canAdd()) add(lastAppendStart_, std::move(tween));
    return *this;
}

Sequence& Sequence::insert(float atSeconds, std::shared_ptr<Tween> tween) {
    if (canAdd()) add(atSeconds, std::move(tween));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (!canAdd()) return *this;
    lastAppendStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    return *this;
}

// Moves every item later, and lastAppendStart_ with them, so a following join still lines up with
// the same tween.
Sequence& Sequence::prependInterval(float seconds) {
    if (!canAdd()) return *this;
    seconds = std::max(0.0f, seconds);
    for (Item& item : items_) item.start += seconds;
    duration_ += seconds;
    lastAppendStart_ += seconds;
    return *this;
}

// A callback takes no time, so the next append starts at the same moment.
Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (!canAdd()) return *this;
    lastAppendStart_ = duration_;
    if (callback) insertItem({duration_, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> callback) {
    if (!canAdd() || !callback) return *this;
    atSeconds = std::max(0.0f, atSeconds);
    // goTo clamps to the duration, so a callback beyond it could never be reached without this.
    duration_ = std::max(duration_, atSeconds);
    insertItem({atSeconds, nullptr, std::move(callback)});
    return *this;
}

// Moves the playhead to t. A jump only places the tweens, while a walk also runs the callbacks
// between the old position and the new one, in the order in which they are passed.
void Sequence::goTo(float t, bool firingCallbacks) {
    t = std::clamp(t, 0.0f, duration_);
    placed_ = true;
    const unsigned serial = controlSerial_;
    if (!firingCallbacks) {
        placeTweens(t, false, serial);
        position_ = t;
        // The jump ran no callback that sits exactly at t, so the next walk from here has to fire
        // it.
        pendingAtPosition_ = true;
        return;
    }

    const float from = position_;
    const bool forward = t >= from;
    std::vector<std::pair<float, std::function<void()>>> due;
    for (const Item& item : items_) {
        if (item.tween) continue;
        float c = item.start;
        bool leaving = pendingAtPosition_ && c == from;
        // The position left behind is excluded and the one reached is included: going from 1 to 2
        // fires a callback at 2 but not one at 1, which fired on arrival, unless a jump left it
        // pending.
        bool crossed = forward ? (c > from || leaving) && c <= t : (c < from || leaving) && c >= t;
        if (crossed) due.emplace_back(c, item.callback);
    }
    if (!forward) std::reverse(due.begin(), due.end());

    // Tweens are brought up to each callback first, so it sees the state at its own time.
    for (auto& [when, callback] : due) {
        placeTweens(when, true, serial);
        if (interrupted(serial)) return;
        // Moved before the call, so if the callback interrupts this walk, the next one starts from
        // here and does not fire it again.
        position_ = when;
        pendingAtPosition_ = false;
        callback();
        if (interrupted(serial)) return;
    }
    placeTweens(t, true, serial);
    if (interrupted(serial)) return;
    position_ = t;
    pendingAtPosition_ = false;
}

void Sequence::placeTweens(float t, bool firingCallbacks, unsigned serial) {
    // Items the playhead is now before go back to their start first, latest first, so that the
    // earliest of several tweens of one property is the one whose value stands.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween || !it->reached || it->start <= t) continue;
        park(*it, firingCallbacks);
        if (interrupted(serial)) return;
    }
    // Then the rest in start order, so a tween takes its start value after the one before it
    // has been placed.
    for (Item& item : items_) {
        if (!item.tween || item.start > t) continue;
        // An item already passed is clamped to its length and so held at its end.
        placeItem(item, std::clamp(t - item.start, 0.0f, item.length), firingCallbacks);
        if (interrupted(serial)) return;
    }
}

// Passes the local time on to the tween. `stale` marks a state set by a jump: the next walk must
// then go through even at the same local time, to fire what the jump left out.
void Sequence::placeItem(Item& item, float local, bool firingCallbacks) {
    Tween& tween = *item.tween;
    if (tween.killed_) return;
    if (tween.ownerGone()) {
        tween.kill(false);
        return;
    }
    bool first = !item.reached;
    item.reached = true;
    // Untouched items are left alone so finished tweens do not keep rewriting their property.
    if (firingCallbacks && !first && !item.parked && !item.stale && local == item.local) return;
    item.parked = false;
    item.stale = !firingCallbacks;
    item.local = local;
    tween.seekNested(local, firingCallbacks);
}

// Returns a tween to its start once the playhead is before it. When callbacks fire, it is first
// walked back, so that its crossings are reported. A parked item is skipped until placeItem uses
// it again.
void Sequence::park(Item& item, bool firingCallbacks) {
    Tween& tween = *item.tween;
    if (item.parked || tween.killed_) return;
    if (tween.ownerGone()) {
        tween.kill(false);
        return;
    }
    if (firingCallbacks && item.local > 0.0f) tween.seekNested(0.0f, true);
    // A jump on the spot leaves its start callbacks pending for when the playhead comes back.
    tween.seekNested(0.0f, false);
    item.local = 0.0f;
    item.parked = true;
    item.stale = true;
}

// Clears the marks, so that the next placement treats each item as entered for the first time.
void Sequence::resetStart() {
    for (Item& item : items_) {
        if (!item.tween) continue;
        item.tween->resetStart();
        item.reached = item.parked = item.stale = false;
    }
}

// Ends children whose owner is `root`, lies below it or no longer exists. Other children are
// searched in turn, which reaches sequences inside sequences.
void Sequence::killNestedOwnedBy(const SceneObject& root) {
    for (Item& item : items_) {
        if (!item.tween || item.tween->killed_) continue;
        Tween& tween = *item.tween;
        if (tween.hasOwner_) {
            const SceneObject* o = tween.owner_.get();
            if (!o || o->isDescendantOf(root)) {
                tween.kill(false);
                continue;
            }
        }
        tween.killNestedOwnedBy(root);
    }
}

namespace {

// The object is reached through a handle so a tween outliving it can never write to freed memory.
std::shared_ptr<ValueTween<Vec3>> objectTween(SceneObject& target, Vec3 (SceneObject::*get)() const,
                                              void (SceneObject::*set)(Vec3), Vec3 end, float duration) {
    Ref<SceneObject> ref(&target);
    return std::make_shared<ValueTween<Vec3>>(
        [ref, get] {
            SceneObject* o = ref.get();
            return o ? (o->*get)() : Vec3{};
        },
        [ref, set](Vec3 v) {
            if (SceneObject* o = ref.get()) (o->*set)(v);
        },
        end, duration);
}

}  // namespace

// Without an owner the tween never counts as orphaned. tweens_ holds one reference of its own,
// which the use_count test in advance reckons with.
template <class T>
std::shared_ptr<T> TweenManager::adopt(std::shared_ptr<T> tween, SceneObject* owner) {
    if (owner) {
        tween->owner_ = Ref<SceneObject>(owner);
        tween->hasOwner_ = true;
    }
    tweens_.push_back(tween);
    return tween;
}

std::shared_ptr<ValueTween<float>> TweenManager::to(std::function<float()> get,
                                                    std::function<void(float)> set, float end, float duration,
                                                    SceneObject* owner) {
    return adopt(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), end, duration), owner);
}

std::shared_ptr<ValueTween<Vec3>> TweenManager::to(std::function<Vec3()> get, std::function<void(Vec3)> set,
                                                   Vec3 end, float duration, SceneObject* owner) {
    return adopt(std::make_shared<ValueTween<Vec3>>(std::move(get), std::move(set), end, duration), owner);
}

std::shared_ptr<ValueTween<Color>> TweenManager::to(std::function<Color()> get,
                                                    std::function<void(Color)> set, Color end, float duration,
                                                    SceneObject* owner) {
    return adopt(std::make_shared<ValueTween<Color>>(std::move(get), std::move(set), end, duration), owner);
}

// The target becomes the owner too, so the tween ends when the object goes or is deactivated; the
// other object tweens below work the same way.
std::shared_ptr<Tween> TweenManager::move(SceneObject& target, Vec3 worldEnd, float duration) {
    return adopt(objectTween(target, &SceneObject::position, &SceneObject::setPosition, worldEnd, duration),
                 &target);
}

std::shared_ptr<Tween> TweenManager::moveLocal(SceneObject& target, Vec3 localEnd, float duration) {
    return adopt(
        objectTween(target, &SceneObject::localPosition, &SceneObject::setLocalPosition, localEnd, duration),
        &target);
}

std::shared_ptr<Tween> TweenManager::scale(SceneObject& target, Vec3 end, float duration) {
    return adopt(objectTween(target, &SceneObject::localScale, &SceneObject::setLocalScale, end, duration),
                 &target);
}

std::shared_ptr<Tween> TweenManager::scale(SceneObject& target, float uniformEnd, float duration) {
    return scale(target, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

std::shared_ptr<Tween> TweenManager::rotateLocal(SceneObject& target, Vec3 eulerEnd, float duration) {
    return adopt(objectTween(target, &SceneObject::localEulerAngles, &SceneObject::setLocalEulerAngles,
                             eulerEnd, duration),
                 &target);
}

std::shared_ptr<Sequence> TweenManager::sequence(SceneObject* owner) {
    return adopt(std::make_shared<Sequence>(), owner);
}

void TweenManager::advance(float dt) {
    // A snapshot: callbacks may create or kill tweens. New ones first move on the next advance.
    std::vector<std::shared_ptr<Tween>> running = tweens_;
    for (const auto& tween : running) {
        if (tween->nested_ || !tween->isActive()) continue;
        if (tween->ownerGone()) {
            tween->kill(false);
            continue;
        }
        tween->advance(dt);
    }
    // The snapshot holds a second reference to each tween. It has to go first, or no use_count
    // below would be 1 and finished tweens would pile up.
    running.clear();
    // Finished tweens are kept while someone else holds them, so they can be played again.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        return t->nested_ || t->killed_ || (t->finished_ && t.use_count() == 1);
    });
}

// kill(false) runs no callback and only marks the tween, so the list does not change during the
// walk. The next advance removes the marked ones.
void TweenManager::killOwnedBy(const SceneObject& root) {
    for (const auto& tween : tweens_) {
        if (tween->nested_ || tween->killed_) continue;
        if (tween->hasOwner_) {
            const SceneObject* o = tween->owner_.get();
            if (!o || o->isDescendantOf(root)) {
                tween->kill(false);
                continue;
            }
        }
        tween->killNestedOwnedBy(root);
    }
}

void TweenManager::onAnimate(Engine& engine) { advance(engine.time().deltaTime()); }

// Nested tweens are only let go, since a killed sequence no longer drives them.
void TweenManager::killAll() {
    for (const auto& tween : tweens_)
        if (!tween->nested_) tween->kill(false);
    tweens_.clear();
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->nested_ && t->isActive(); }));
}

}  // namespace eng
