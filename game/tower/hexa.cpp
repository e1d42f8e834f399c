#include "game/tower/hexa.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "game/data/constants/audio_name.h"
#include "game/sound/se_manager.h"

namespace st {

void Hexa::onStart() {
    rigitbody = object().getComponent<eng::Rigidbody2D>();
    if (rigitbody) rigitbody->setMass(rigitbody->mass() * 1.5f);
    maxspeed = 10;
}

void Hexa::onUpdate() {
    if (!rigitbody) return;
    eng::Vec2 v = rigitbody->velocity();
    float speed = std::sqrt(v.x * v.x + v.y * v.y);
    if (speed > maxspeed) rigitbody->setVelocity({v.x * maxspeed / speed, v.y * maxspeed / speed});
}

void Hexa::onTriggerEnter(eng::Collider&) {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BOUND2, 0, 1, 1);
}

}  // namespace st
