#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace eng {

class Collider;

/// Follows which collider pairs with a trigger among them touch, from Box2D's contact events,
/// and tells which pairs began touching in a step. A pair enters once: it must stop overlapping
/// before it can enter again. Contacts that the engine itself tears down (a body type switch, a
/// fixture rebuild) do not count as leaving while the shapes still overlap.
class TriggerTracker : public b2ContactListener {
public:
    using Pair = std::pair<Collider*, Collider*>;  // the earlier created first

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// While on, contacts that end are held rather than left.
    void setHolding(bool holding) { holding_ = holding; }
    /// After a step: the pairs that entered in it, in the order they began. Held pairs stay
    /// entered while `overlapping` says so.
    void afterStep(std::vector<Pair>& entered,
                   const std::function<bool(const Collider&, const Collider&)>& overlapping);
    /// Drops every record of a collider that is going away.
    void forget(const Collider& collider);

private:
    struct PairHash {
        std::size_t operator()(const Pair& p) const {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    static bool pairOf(b2Contact* contact, Pair& out);

    std::unordered_map<Pair, int, PairHash> contacts_;  // touching fixture contacts per pair
    std::unordered_set<Pair, PairHash> entered_;
    std::unordered_set<Pair, PairHash> held_;
    std::vector<Pair> began_;
    bool holding_ = false;
};

}  // namespace eng
