#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

/// A list of callbacks. Raising calls the handlers subscribed at that moment, in subscription
/// order; handlers may subscribe or unsubscribe while it is raised (the change takes effect on the
/// next raise). A handler subscribed with an owner is skipped and dropped once the owner is gone.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Event() = default;
    /// Starts with one handler that does nothing, so raising never depends on subscribers.
    static Event withEmptyHandler() {
        Event e;
        e.subscribe([](Args...) {});
        return e;
    }

    Id subscribe(Handler handler) { return add(std::move(handler), {}, false); }

    /// The handler lives only as long as `owner` (an object or component).
    template <class Owner>
    Id subscribe(const Owner& owner, Handler handler) {
        return add(std::move(handler), owner.lifetime().watch(), true);
    }

    void unsubscribe(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
    }

    void raise(Args... args) {
        auto snapshot = entries_;
        bool expired = false;
        for (auto& e : snapshot) {
            if (e.owned && e.owner.expired()) {
                expired = true;
                continue;
            }
            if (!contains(e.id)) continue;  // removed by an earlier handler of this raise
            e.handler(args...);
        }
        if (expired) std::erase_if(entries_, [](const Entry& e) { return e.owned && e.owner.expired(); });
    }

    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Id id;
        Handler handler;
        std::weak_ptr<char> owner;
        bool owned;
    };

    Id add(Handler handler, std::weak_ptr<char> owner, bool owned) {
        Id id = nextId_++;
        entries_.push_back({id, std::move(handler), std::move(owner), owned});
        return id;
    }
    bool contains(Id id) const {
        for (const auto& e : entries_)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace eng
