/*
 * Plays tweens and callbacks along one time axis. The building calls fill items_ in start order
 * and stretch duration_, until the first goTo sets placed_ and fixes the layout. A firing goTo
 * gathers the callbacks between position_ and the new time, brings the tweens up to each one
 * before calling it, then places them at the final time. Placement first parks reached tweens that
 * now lie ahead of the playhead, then places those it has come to. Seeks and callbacks may
 * interrupt the sequence, so the serial taken on entry is checked after them.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

bool Sequence::canAdd() const {
    if (placed_) Log::warning("Sequence: items added after it started playing are ignored");
    return !placed_;
}

void Sequence::insertItem(Item item) {
    // Finds the first item that starts later, so an equal start lands behind those already there.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](float start, const Item& i) { return start < i.start; });
    items_.insert(at, std::move(item));
}

void Sequence::add(float start, std::shared_ptr<Tween> tween) {
    if (!tween || tween.get() == this || tween->nested_) {
        Log::warning("Sequence: a tween must be new and not already in a sequence");
        return;
    }
    tween->nested_ = true;
    // Braced initialisers run left to right, so delay_ is read before the tween is moved away.
    // Added at 1 with delay 0.5 and length 2, it starts at 1.5 and the sequence lasts at least
    // 3.5.
    Item item{std::max(0.0f, start) + tween->delay_, std::move(tween), {}};
    item.length = item.tween->nestedLength();
    duration_ = std::max(duration_, item.start + item.length);
    insertItem(std::move(item));
}

Sequence& Sequence::append(std::shared_ptr<Tween> tween) {
    if (!canAdd()) return *this;
    // Noted before add stretches duration_, for join to use. After appending 2 s and then 1 s this
    // is 2, and a joined tween starts at 2 as well, plus its own delay.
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

Sequence& Sequence::prependInterval(float seconds) {
    if (!canAdd()) return *this;
    seconds = std::max(0.0f, seconds);
    // Every start moves by the same amount, so the list stays sorted.
    for (Item& item : items_) item.start += seconds;
    duration_ += seconds;
    lastAppendStart_ += seconds;
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (!canAdd()) return *this;
    lastAppendStart_ = duration_;
    if (callback) insertItem({duration_, nullptr, std::move(callback)});
    return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> callback) {
    if (!canAdd() || !callback) return *this;
    atSeconds = std::max(0.0f, atSeconds);
    duration_ = std::max(duration_, atSeconds);
    insertItem({atSeconds, nullptr, std::move(callback)});
    return *this;
}

void Sequence::goTo(float t, bool firingCallbacks) {
    t = std::clamp(t, 0.0f, duration_);
    placed_ = true;
    const unsigned serial = controlSerial_;
    if (!firingCallbacks) {
        // A silent jump skips the callbacks it passes and leaves those exactly at t pending, to
        // fire on the next firing move in either direction.
        placeTweens(t, false, serial);
        position_ = t;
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
        // The starting point counts only while pending, the end point always. Going from 1 to 3
        // fires a callback at 3 and clears the flag, so turning back from 3 does not fire it
        // again.
        bool crossed = forward ? (c > from || leaving) && c <= t : (c < from || leaving) && c >= t;
        if (crossed) due.emplace_back(c, item.callback);
    }
    if (!forward) std::reverse(due.begin(), due.end());

    // Tweens are brought up to each callback first, so it sees the state at its own time.
    for (auto& [when, callback] : due) {
        placeTweens(when, true, serial);
        if (interrupted(serial)) return;
        // Recorded before the call, so if the callback interrupts the sequence, the playhead
        // already stands here with this time marked as fired.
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
        // Held at the tween's end once passed: start 2, length 1 and t 5 give 1, not 3.
        placeItem(item, std::clamp(t - item.start, 0.0f, item.length), firingCallbacks);
        if (interrupted(serial)) return;
    }
}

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
    // A silent placement leaves the item stale, so the next firing one runs even if the local time
    // is the same.
    item.stale = !firingCallbacks;
    item.local = local;
    tween.seekNested(local, firingCallbacks);
}

void Sequence::park(Item& item, bool firingCallbacks) {
    Tween& tween = *item.tween;
    if (item.parked || tween.killed_) return;
    if (tween.ownerGone()) {
        tween.kill(false);
        return;
    }
    // Goes back with callbacks first, so those passed on the way to the start fire; at 0 there is
    // nothing to go back over.
    if (firingCallbacks && item.local > 0.0f) tween.seekNested(0.0f, true);
    // A jump on the spot leaves its start callbacks pending for when the playhead comes back.
    tween.seekNested(0.0f, false);
    item.local = 0.0f;
    item.parked = true;
    item.stale = true;
}

void Sequence::resetStart() {
    for (Item& item : items_) {
        if (!item.tween) continue;
        // Clearing reached as well makes the next placement count as the first, so it seeks even
        // when the local time has not changed.
        item.tween->resetStart();
        item.reached = item.parked = item.stale = false;
    }
}

void Sequence::killNestedOwnedBy(const SceneObject& root) {
    for (Item& item : items_) {
        if (!item.tween || item.tween->killed_) continue;
        Tween& tween = *item.tween;
        if (tween.hasOwner_) {
            const SceneObject* o = tween.owner_.get();
            // An owner that no longer exists counts as a match, so its tween is killed too.
            if (!o || o->isDescendantOf(root)) {
                tween.kill(false);
                continue;
            }
        }
        // A surviving tween passes the call on, since a nested sequence may hold tweens with
        // owners of their own.
        tween.killNestedOwnedBy(root);
    }
}

}  // namespace eng
