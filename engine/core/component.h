#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/handle.h"

namespace eng {

class Collider;
class Engine;
class SceneObject;

/// Behaviour attached to a scene object. The engine calls the hooks below on the main thread, in
/// the frame order documented in docs/ARCHITECTURE.md. A component lives as long as its object
/// (or until destroyed on its own); hooks never run on a component whose object is inactive,
/// except onDestroyed.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    /// A disabled component gets no start, frame, trigger or click hooks; it keeps its state.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool isCreated() const { return created_; }
    bool isStarted() const { return started_; }
    bool isDestroyPending() const { return destroyPending_; }

    // Hooks. Defaults do nothing.

    /// Once: when added to an active object, or when its object first becomes active in the
    /// hierarchy. A scene or template copy is wired up completely (all fields and references set)
    /// before any created hook of it runs.
    virtual void onCreated() {}
    /// Once, at the start of the first frame in which the component is active and enabled,
    /// before any of its frame hooks.
    virtual void onStart() {}
    /// Every frame while active and enabled, after physics. Time: engine().time(). A class that
    /// keeps this default is left out of the frame walk after its first frame (an override never
    /// calls it).
    virtual void onUpdate() { frameHook_ = false; }
    /// After a physics step, when another collider starts touching a trigger of this object (or
    /// this object's collider enters another's trigger). Never called inside the physics step.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    /// The interface routed a tap to this object (it is the topmost widget under the tap).
    virtual void onClick() {}
    /// The app went to the background (true) or came back (false).
    virtual void onAppPause(bool paused) { (void)paused; }
    /// The app is quitting; the last hook before destruction.
    virtual void onAppQuit() {}
    /// At the end of the frame in which the component or its object was destroyed, only if
    /// onCreated ran. Handles to it read as empty right after this hook.
    virtual void onDestroyed() {}

    /// Extra run-time state for snapshots (fields from the registry are written already).
    virtual void describe(nlohmann::json& out) const { (void)out; }

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* object_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool frameHook_ = true;
};

}  // namespace eng
