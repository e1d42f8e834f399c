/*
 * Turns Box2D's per-fixture contact events into one entry per collider pair. BeginContact and
 * EndContact count touching contacts per pair; afterStep then reports pairs newly in touch and
 * drops those that have parted. An entered pair that ends during holding waits in held_, and
 * afterStep keeps it while the caller's overlap test passes.
 */
#include "engine/physics/trigger_tracker.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/physics/collider.h"

namespace eng {

bool TriggerTracker::pairOf(b2Contact* contact, Pair& out) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return false;
    auto* a = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!a || !b || a == b) return false;  // a fixture left behind by a removal
    // One fixed order, so (a, b) and (b, a) share a key.
    if (b->serial_ < a->serial_) std::swap(a, b);
    out = {a, b};
    return true;
}

void TriggerTracker::BeginContact(b2Contact* contact) {
    Pair p;
    if (!pairOf(contact, p)) return;
    // Two fixtures touching the same trigger make the count 2, yet the pair is queued once and
    // ends only at 0.
    if (++contacts_[p] == 1) began_.push_back(p);
}

void TriggerTracker::EndContact(b2Contact* contact) {
    Pair p;
    if (!pairOf(contact, p)) return;
    auto it = contacts_.find(p);
    if (it == contacts_.end()) return;
    if (--it->second > 0) return;
    contacts_.erase(it);
    if (holding_ && entered_.count(p)) held_.insert(p);
}

void TriggerTracker::afterStep(std::vector<Pair>& entered,
                               const std::function<bool(const Collider&, const Collider&)>& overlapping) {
    for (const Pair& p : began_) {
        if (!contacts_.count(p)) continue;
        held_.erase(p);
        // A pair that ended and began again since the last call is still in entered_, so the
        // insert fails and it is not reported twice.
        if (entered_.insert(p).second) entered.push_back(p);
    }
    began_.clear();
    for (auto it = entered_.begin(); it != entered_.end();) {
        if (contacts_.count(*it)) {
            ++it;
            continue;
        }
        if (held_.count(*it) && overlapping(*it->first, *it->second)) {
            ++it;
            continue;
        }
        held_.erase(*it);
        it = entered_.erase(it);
    }
}

// Must run before the collider is destroyed: afterStep dereferences held pairs.
void TriggerTracker::forget(const Collider& collider) {
    auto involves = [&collider](const Pair& p) { return p.first == &collider || p.second == &collider; };
    std::erase_if(contacts_, [&](const auto& kv) { return involves(kv.first); });
    std::erase_if(entered_, involves);
    std::erase_if(held_, involves);
    std::erase_if(began_, involves);
}

}  // namespace eng
