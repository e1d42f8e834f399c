#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class Component;
class SceneObject;

/// Delayed calls in scaled time, each owned by a component. A call is never made inside the call
/// that schedules it (not even for a wait of 0), and is dropped unmade when its owner's object is
/// destroyed or deactivated first.
class Scheduler {
public:
    using Id = std::uint64_t;

    /// `now` is the scaled clock at scheduling; the call is due at now + wait.
    Id schedule(Component& owner, double now, double waitSeconds, std::function<void()> action);
    void cancel(Id id);
    /// Drops every pending call whose owner sits in the subtree of `root`.
    void dropOwnedBy(const SceneObject& root);
    /// Makes the calls due by `now` that were scheduled before this call, earliest first.
    void advance(double now);
    std::size_t pendingCount() const;
    bool isPending(Id id) const;

private:
    struct Entry {
        Id id;
        double due;
        Ref<Component> owner;
        std::function<void()> action;
        bool dead = false;
    };
    bool ownerGone(const Entry& e) const;

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace eng
