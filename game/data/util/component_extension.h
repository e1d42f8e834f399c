#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace st {

/// A wait followed by one call, made by ComponentExtension::DelayMethod and started by its owner.
/// Once started it waits the given seconds of scaled game time (a time scale of 0 holds it), then makes
/// the call, never during the call that started it. It is dropped unmade when the owner's object is
/// destroyed or deactivated first. It runs once: starting it again does nothing.
class DelayRoutine {
public:
    DelayRoutine(eng::Component& owner, float waitTime, std::function<void()> action)
        : owner_(&owner), waitTime_(waitTime), action_(std::move(action)) {}

    /// Schedules the wait on the owner. False (and nothing scheduled) when it was started before or the
    /// owner is gone.
    bool Start();
    bool IsStarted() const { return started_; }

private:
    eng::Ref<eng::Component> owner_;
    float waitTime_;
    std::function<void()> action_;
    bool started_ = false;
};

/// Delayed calls owned by a component, in four forms by the number of values handed to the action.
/// The values are copied when the routine is made.
struct ComponentExtension {
    static DelayRoutine DelayMethod(eng::Component& owner, float waitTime, std::function<void()> action) {
        return DelayRoutine(owner, waitTime, std::move(action));
    }

    template <class Action, class T>
    requires std::invocable<Action&, T&>
    static DelayRoutine DelayMethod(eng::Component& owner, float waitTime, Action action, T t) {
        return DelayRoutine(owner, waitTime,
                            [action = std::move(action), t = std::move(t)]() mutable { action(t); });
    }

    template <class Action, class T1, class T2>
    requires std::invocable<Action&, T1&, T2&>
    static DelayRoutine DelayMethod(eng::Component& owner, float waitTime, Action action, T1 t1, T2 t2) {
        return DelayRoutine(owner, waitTime,
                            [action = std::move(action), t1 = std::move(t1), t2 = std::move(t2)]() mutable {
                                action(t1, t2);
                            });
    }

    template <class Action, class T1, class T2, class T3>
    requires std::invocable<Action&, T1&, T2&, T3&>
    static DelayRoutine DelayMethod(eng::Component& owner, float waitTime, Action action, T1 t1, T2 t2,
                                    T3 t3) {
        return DelayRoutine(owner, waitTime,
                            [action = std::move(action), t1 = std::move(t1), t2 = std::move(t2),
                             t3 = std::move(t3)]() mutable { action(t1, t2, t3); });
    }
};

}  // namespace st
