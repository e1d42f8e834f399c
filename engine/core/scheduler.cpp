/*
 * Keeps delayed calls in an unsorted list and makes them once the clock handed to advance reaches
 * their due time. Cancelling, dropping a subtree or losing an owner marks an entry dead, and the
 * sweep that ends advance is where entries are removed. The marks thus keep other entries in place
 * while actions schedule or cancel.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace eng {

Scheduler::Id Scheduler::schedule(Component& owner, double now, double waitSeconds,
                                  std::function<void()> action) {
    Id id = nextId_++;
    // A negative wait counts as 0: at time 10, a wait of -2 is due at 10.
    entries_.push_back({id, now + std::max(0.0, waitSeconds), Ref<Component>(&owner), std::move(action)});
    return id;
}

void Scheduler::cancel(Id id) {
    for (auto& e : entries_)
        if (e.id == id) e.dead = true;
}

void Scheduler::dropOwnedBy(const SceneObject& root) {
    for (auto& e : entries_) {
        Component* c = e.owner.get();
        if (!c || c->object().isDescendantOf(root)) e.dead = true;
    }
}

bool Scheduler::ownerGone(const Entry& e) const {
    Component* c = e.owner.get();
    return !c || c->isDestroyPending() || !c->object().activeInHierarchy();
}

void Scheduler::advance(double now) {
    // Only entries present now take part; calls scheduled by the actions wait for a later pass.
    std::vector<std::pair<double, Id>> due;
    for (auto& e : entries_) {
        if (e.dead) continue;
        if (ownerGone(e)) {
            e.dead = true;
            continue;
        }
        if (e.due <= now) due.emplace_back(e.due, e.id);
    }
    // Pairs sort by due time, then id, so calls due together run in scheduling order.
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // Looked up again by id, as an earlier action may have grown the vector or cancelled this
        // call.
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || it->dead) continue;
        if (ownerGone(*it)) {
            it->dead = true;
            continue;
        }
        // Marked before the call, so isPending is already false inside the action.
        it->dead = true;
        auto action = std::move(it->action);  // the vector may grow while the action runs
        action();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

std::size_t Scheduler::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

bool Scheduler::isPending(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && !e.dead; });
}

}  // namespace eng
