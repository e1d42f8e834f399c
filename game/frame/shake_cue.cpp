/*
 * Swings an object along x on a fading sine. A negative time_ means idle; otherwise it counts the
 * seconds since Play.
 */
#include "game/frame/shake_cue.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace st {

void ShakeCue::Play() {
    // Recorded only when idle: during a shake the current position is already displaced.
    if (time_ < 0) rest_ = object().localPosition();
    time_ = 0;
}

ShakeCue* ShakeCue::On(eng::SceneObject* target) {
    if (!target) return nullptr;
    if (ShakeCue* cue = target->getComponent<ShakeCue>()) return cue;
    return target->addComponent<ShakeCue>();
}

void ShakeCue::onUpdate() {
    if (time_ < 0) return;
    time_ += engine().time().unscaledDeltaTime();
    if (time_ >= kSeconds) {
        object().setLocalPosition(rest_);
        time_ = -1;
        return;
    }
    // At 0.18 s fade is 0.5, which limits the swing to 6 units.
    const float fade = 1 - time_ / kSeconds;
    const float swing = std::sin(time_ * kRate * 2 * 3.14159265f) * kAmplitude * fade;
    object().setLocalPosition({rest_.x + swing, rest_.y, rest_.z});
}

}  // namespace st
