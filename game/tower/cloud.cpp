/*
 * Slides a cloud left by scaled frame time and wraps it to the right edge, where it draws a
 * picture from the same pair again. The picture change also restarts the endless scale tween held
 * in `_seq`, so both the tower and the wrap go through `UpdateSkin`.
 */
#include "game/tower/cloud.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "game/tower/numbered_picture.h"

namespace st {

namespace {

constexpr float kBreathSeconds = 5.2f;

}  // namespace

void Cloud::onStart() {
    // 0 to 29, both inclusive, on top of the slowest drift.
    _randomSpeed = static_cast<float>(engine().random().rangeInclusive(0, 29) + 10);
}

void Cloud::onUpdate() {
    eng::Vec3 p = object().localPosition();
    p.x -= _randomSpeed * engine().time().deltaTime();
    if (p.x >= kLeftEdge) {
        object().setLocalPosition(p);
        return;
    }
    // The overshoot is dropped: a cloud at -653 returns at exactly 650, while one at exactly -650
    // still drifts on.
    p.x = kRightEdge;
    object().setLocalPosition(p);
    // A cloud stays a day cloud or a sunset cloud across the wrap; the sky decides the kind.
    if (_type == 3 || _type == 4)
        UpdateSkin(engine().random().rangeInclusive(3, 4));
    else if (_type == 1 || _type == 2)
        UpdateSkin(engine().random().rangeInclusive(1, 2));
}

void Cloud::UpdateSkin(int type) {
    _type = type;
    // The old loop must stop before the scale is reset, or it would go on writing its own scale
    // over the new one.
    if (_seq) _seq->kill(false);
    _seq.reset();
    object().setLocalScale({1, 1, 1});

    if (!ShowNumberedPicture(*this, "Cloud", "main_cloud_", type)) return;

    if (type < 1 || type > 4) return;
    float breath = type == 1 || type == 3 ? 0.9f : 1.2f;
    auto& tweens = eng::TweenManager::of(engine());
    _seq = tweens.sequence(&object());
    _seq->append(tweens.scale(object(), breath, kBreathSeconds))
        .append(tweens.scale(object(), 1.0f, kBreathSeconds))
        .setLoops(-1);
}

void Cloud::describe(nlohmann::json& out) const {
    out["_type"] = _type;
    out["_randomSpeed"] = _randomSpeed;
    out["breathing"] = _seq && _seq->isActive();
}

}  // namespace st
