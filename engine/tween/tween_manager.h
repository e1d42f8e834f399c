#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace eng {

class SceneObject;

/// Owns and advances every running tween of an engine.
class TweenManager : public EngineService {
public:
    /// The engine's tweens, advanced each frame after the delayed calls.
    static TweenManager& of(Engine& engine) { return engine.service<TweenManager>(); }

    std::shared_ptr<ValueTween<float>> to(std::function<float()> get, std::function<void(float)> set,
                                          float end, float duration, SceneObject* owner = nullptr);
    std::shared_ptr<ValueTween<Vec3>> to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                                         float duration, SceneObject* owner = nullptr);
    std::shared_ptr<ValueTween<Color>> to(std::function<Color()> get, std::function<void(Color)> set,
                                          Color end, float duration, SceneObject* owner = nullptr);

    // Property tweens of an object; the object is the owner.
    std::shared_ptr<Tween> move(SceneObject& target, Vec3 worldEnd, float duration);
    std::shared_ptr<Tween> moveLocal(SceneObject& target, Vec3 localEnd, float duration);
    std::shared_ptr<Tween> scale(SceneObject& target, Vec3 end, float duration);
    std::shared_ptr<Tween> scale(SceneObject& target, float uniformEnd, float duration);
    std::shared_ptr<Tween> rotateLocal(SceneObject& target, Vec3 eulerEnd, float duration);

    /// An empty sequence, played from the next advance on.
    std::shared_ptr<Sequence> sequence(SceneObject* owner = nullptr);

    /// Advances every playing top-level tween by dt scaled seconds; removes killed ones and finished
    /// ones that nothing else holds. Tweens created meanwhile first move on the next advance.
    void advance(float dt);
    /// Kills, without completing, every tween whose owner is in the subtree of `root`.
    void killOwnedBy(const SceneObject& root);
    void killAll();

    void onAnimate(Engine& engine) override;
    void onObjectDeactivated(SceneObject& object) override { killOwnedBy(object); }
    void onShutdown() override { killAll(); }
    std::size_t activeCount() const;

private:
    template <class T>
    std::shared_ptr<T> adopt(std::shared_ptr<T> tween, SceneObject* owner);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace eng
