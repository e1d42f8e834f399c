/*
 * Caps the character's speed and plays a short squash of its picture on landing. A trigger contact
 * stores the picture and its size and sets the squash clock to 0; onUpdate advances the clock
 * until the squash ends and sets it back to -1. Both the cap and the squash need the body found in
 * onStart.
 */
#include "game/tower/hexa.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"
#include "game/data/constants/audio_name.h"
#include "game/sound/se_manager.h"

namespace st {

void Hexa::onStart() {
    rigitbody = object().getComponent<eng::Rigidbody2D>();
    // This multiplies the current mass, so a second run would compound it: 2 becomes 3, then 4.5.
    if (rigitbody) rigitbody->setMass(rigitbody->mass() * 1.5f);
    maxspeed = 10;
}

void Hexa::onUpdate() {
    if (!rigitbody) return;
    eng::Vec2 v = rigitbody->velocity();
    float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // With a limit of 10, (12, 16) has speed 20 and becomes (6, 8).
    if (speed > maxspeed) rigitbody->setVelocity({v.x * maxspeed / speed, v.y * maxspeed / speed});
    squash(engine().time().deltaTime());
}

void Hexa::onTriggerEnter(eng::Collider&) {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BOUND2, 0, 1, 1);
    eng::Sprite* picture = object().getComponent<eng::Sprite>();
    if (!picture) return;
    // A landing during a squash starts it again from the picture's own size, not the squashed one.
    if (squashTime_ < 0 || picture_.get() != picture) pictureSize_ = {picture->width, picture->height};
    picture_ = picture;
    squashTime_ = 0;
}

void Hexa::squash(float dt) {
    if (squashTime_ < 0) return;
    eng::Sprite* picture = picture_.get();
    if (!picture) {
        squashTime_ = -1;
        return;
    }
    squashTime_ += dt;
    const float t = squashTime_ / kSquashSeconds;
    if (t >= 1) {
        picture->width = pictureSize_.x;
        picture->height = pictureSize_.y;
        squashTime_ = -1;
        return;
    }
    // Down fast in the first quarter, then back with a small overshoot.
    const float depth = t < 0.25f ? t / 0.25f : std::cos((t - 0.25f) / 0.75f * 3.14159265f * 1.5f) * (1 - t);
    // A negative depth is the overshoot: at t = 0.75 it is -0.25, giving 0.955 of the width and
    // 1.05 of the height.
    picture->width = pictureSize_.x * (1 + (kSquashWide - 1) * depth);
    picture->height = pictureSize_.y * (1 + (kSquashFlat - 1) * depth);
}

}  // namespace st
