#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {
class Sprite;
}

namespace st {

/// The character on the tower ("Prefab/Hexa", tag "Hexa"): a round body with a trigger a little
/// larger than its collider. It limits its own speed and bumps audibly.
class Hexa : public eng::Component {
public:
    /// The character's own body, found when it starts.
    eng::Ref<eng::Rigidbody2D> rigitbody;
    /// The largest speed the character may have, in metres per second.
    float maxspeed = 10;

    static void reflect(eng::FieldBinder<Hexa>& f) {
        f.field("rigitbody", &Hexa::rigitbody).field("maxspeed", &Hexa::maxspeed);
    }

    /// Makes the body half as heavy again as authored and resets the speed limit.
    void onStart() override;
    /// Scales the velocity down to `maxspeed`, keeping its direction; plays the landing squash.
    void onUpdate() override;
    /// Plays "SE_Bound2" and squashes the picture.
    void onTriggerEnter(eng::Collider& other) override;

    /// The landing squash: the picture, never the body, goes wide and flat and springs back.
    static constexpr float kSquashSeconds = 0.2f;
    /// Width and height factors at the squash's deepest point.
    static constexpr float kSquashWide = 1.18f;
    static constexpr float kSquashFlat = 0.8f;
    /// Seconds since the squash started; negative when none plays.
    float squashTime() const { return squashTime_; }

private:
    void squash(float dt);

    eng::Ref<eng::Sprite> picture_;
    eng::Vec2 pictureSize_;
    float squashTime_ = -1;
};

}  // namespace st
