/*
 * Runs demo behaviours from engine hooks: a per-frame spin, a tween sequence built once at start,
 * and a click counter that updates a label and sprite.
 */
#include "engine/demo/demo_components.h"

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/sprite.h"

namespace eng {

void Spinner::onUpdate() {
    Vec3 e = object().localEulerAngles();
    // Scaled time, so a pause stops the spin; at speed 90 a 1/60 s frame adds 1.5 degrees.
    e.z += speed * engine().time().deltaTime();
    object().setLocalEulerAngles(e);
}

void SequenceDemo::onStart() {
    SceneObject* t = target.get();
    if (!t) return;
    TweenManager& tw = TweenManager::of(engine());
    // Read before any tween runs, so the way back ends where the target began.
    Vec3 home = t->localPosition();
    sequence_ = tw.sequence(&object());
    // Joined tweens run together, so with the default times one loop lasts 1 + 0.5 + 1 = 2.5 s.
    sequence_->append(tw.moveLocal(*t, home + offset, moveTime))
        .join(tw.scale(*t, 1.5f, moveTime))
        .appendInterval(pauseTime)
        .appendCallback([this] { callbackCount++; })
        .append(tw.moveLocal(*t, home, moveTime))
        .join(tw.scale(*t, 1.0f, moveTime));
    sequence_->setLoops(loops);
}

void SequenceDemo::describe(nlohmann::json& out) const {
    // Without a target at start there is no sequence, and the keys are left out.
    if (!sequence_) return;
    out["sequenceElapsed"] = sequence_->elapsed();
    out["sequenceDuration"] = sequence_->duration();
    out["sequenceLoops"] = sequence_->completedLoops();
    out["sequencePlaying"] = sequence_->isPlaying();
}

void TapCounter::onClick() {
    count++;
    if (Label* l = label.get()) l->text = prefix + std::to_string(count);
    // Count 1 gives tappedColor, count 2 idleColor.
    if (Sprite* s = object().getComponent<Sprite>()) s->color = count % 2 ? tappedColor : idleColor;
}

void registerDemoTypes(ComponentRegistry& registry) {
    registry.add<Spinner>("Spinner");
    registry.add<SequenceDemo>("SequenceDemo");
    registry.add<TapCounter>("TapCounter");
}

}  // namespace eng
