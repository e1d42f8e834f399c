/*
 * Wraps getters and setters in tweens, keeps them in one list and moves them on once per animate
 * hook. The factories end in adopt(), which ties a tween to its owner and lists it; advance() then
 * steps the list and drops what is spent. Killing from here only marks a tween, which leaves the
 * list at the end of an advance(), or at once in killAll(). Tweens nested in a sequence are passed
 * over throughout and lose their place in the list.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace eng {

namespace {

// The object is reached through a handle so a tween outliving it can never write to freed memory.
std::shared_ptr<ValueTween<Vec3>> objectTween(SceneObject& target, Vec3 (SceneObject::*get)() const,
                                              void (SceneObject::*set)(Vec3), Vec3 end, float duration) {
    Ref<SceneObject> ref(&target);
    return std::make_shared<ValueTween<Vec3>>(
        [ref, get] {
            // The start value is read on the first placement, after any delay, so the tween sets
            // out from wherever the object is by then. If the object is gone, the zero returned
            // here goes nowhere, as the setter skips its write too.
            SceneObject* o = ref.get();
            return o ? (o->*get)() : Vec3{};
        },
        [ref, set](Vec3 v) {
            if (SceneObject* o = ref.get()) (o->*set)(v);
        },
        end, duration);
}

}  // namespace

template <class T>
std::shared_ptr<T> TweenManager::adopt(std::shared_ptr<T> tween, SceneObject* owner) {
    // A handle to a destroyed owner and one never set both read as null; hasOwner_ tells them
    // apart, so a tween without an owner is not taken for an orphan.
    if (owner) {
        tween->owner_ = Ref<SceneObject>(owner);
        tween->hasOwner_ = true;
    }
    tweens_.push_back(tween);
    return tween;
}

std::shared_ptr<ValueTween<float>> TweenManager::to(std::function<float()> get,
                                                    std::function<void(float)> set, float end, float duration,
                                                    SceneObject* owner) {
    return adopt(std::make_shared<ValueTween<float>>(std::move(get), std::move(set), end, duration), owner);
}

std::shared_ptr<ValueTween<Vec3>> TweenManager::to(std::function<Vec3()> get, std::function<void(Vec3)> set,
                                                   Vec3 end, float duration, SceneObject* owner) {
    return adopt(std::make_shared<ValueTween<Vec3>>(std::move(get), std::move(set), end, duration), owner);
}

std::shared_ptr<ValueTween<Color>> TweenManager::to(std::function<Color()> get,
                                                    std::function<void(Color)> set, Color end, float duration,
                                                    SceneObject* owner) {
    return adopt(std::make_shared<ValueTween<Color>>(std::move(get), std::move(set), end, duration), owner);
}

std::shared_ptr<Tween> TweenManager::move(SceneObject& target, Vec3 worldEnd, float duration) {
    return adopt(objectTween(target, &SceneObject::position, &SceneObject::setPosition, worldEnd, duration),
                 &target);
}

std::shared_ptr<Tween> TweenManager::moveLocal(SceneObject& target, Vec3 localEnd, float duration) {
    return adopt(
        objectTween(target, &SceneObject::localPosition, &SceneObject::setLocalPosition, localEnd, duration),
        &target);
}

std::shared_ptr<Tween> TweenManager::scale(SceneObject& target, Vec3 end, float duration) {
    return adopt(objectTween(target, &SceneObject::localScale, &SceneObject::setLocalScale, end, duration),
                 &target);
}

std::shared_ptr<Tween> TweenManager::scale(SceneObject& target, float uniformEnd, float duration) {
    return scale(target, Vec3{uniformEnd, uniformEnd, uniformEnd}, duration);
}

std::shared_ptr<Tween> TweenManager::rotateLocal(SceneObject& target, Vec3 eulerEnd, float duration) {
    return adopt(objectTween(target, &SceneObject::localEulerAngles, &SceneObject::setLocalEulerAngles,
                             eulerEnd, duration),
                 &target);
}

std::shared_ptr<Sequence> TweenManager::sequence(SceneObject* owner) {
    return adopt(std::make_shared<Sequence>(), owner);
}

void TweenManager::advance(float dt) {
    // A snapshot: callbacks may create or kill tweens. New ones first move on the next advance.
    std::vector<std::shared_ptr<Tween>> running = tweens_;
    for (const auto& tween : running) {
        if (tween->nested_ || !tween->isActive()) continue;
        // Paused tweens get this far as well, so losing the owner kills them too instead of
        // leaving them listed.
        if (tween->ownerGone()) {
            tween->kill(false);
            continue;
        }
        tween->advance(dt);
    }
    // The snapshot must go before the count below: a finished tween held only by the manager has a
    // use count of 2 while it exists and 1 after, and would otherwise never be removed.
    running.clear();
    // Finished tweens are kept while someone else holds them, so they can be played again.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
        return t->nested_ || t->killed_ || (t->finished_ && t.use_count() == 1);
    });
}

void TweenManager::killOwnedBy(const SceneObject& root) {
    // Walking the list itself works because kill(false) sets flags and runs no callback. Finished
    // tweens are killed too, so they cannot be replayed; an owner already destroyed counts as a
    // match whatever the root.
    for (const auto& tween : tweens_) {
        if (tween->nested_ || tween->killed_) continue;
        if (tween->hasOwner_) {
            const SceneObject* o = tween->owner_.get();
            if (!o || o->isDescendantOf(root)) {
                tween->kill(false);
                continue;
            }
        }
        // A sequence with no owner, or one outside the subtree, can still hold tweens owned inside
        // it.
        tween->killNestedOwnedBy(root);
    }
}

// At a time step of 0 nothing moves, but orphaned tweens are still killed and spent ones removed.
void TweenManager::onAnimate(Engine& engine) { advance(engine.time().deltaTime()); }

void TweenManager::killAll() {
    for (const auto& tween : tweens_)
        if (!tween->nested_) tween->kill(false);
    // Outside holders keep their killed tweens as inert objects.
    tweens_.clear();
}

std::size_t TweenManager::activeCount() const {
    // Paused tweens and those still waiting out their delay count as active.
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->nested_ && t->isActive(); }));
}

}  // namespace eng
