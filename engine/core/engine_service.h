#pragma once

namespace eng {

class Engine;
class SceneObject;

/// A part of the engine above the core that lives as long as its Engine (resources, the
/// component registry, the preference store, tweens). The layer that defines it reaches it with
/// `Engine::service<T>()`, which makes it on first use, so the core names none of them.
class EngineService {
public:
    virtual ~EngineService() = default;
    /// Each frame after the delayed calls, before the modules' late frame (tweens advance here).
    virtual void onAnimate(Engine& engine) { (void)engine; }
    /// `object` left the active hierarchy (deactivated or destroyed): drop what it owns.
    virtual void onObjectDeactivated(SceneObject& object) { (void)object; }
    /// Shutdown begins; the scenes are still there.
    virtual void onShutdown() {}
};

}  // namespace eng
