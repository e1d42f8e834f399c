#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics/rigidbody2d.h"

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
    /// Scales the velocity down to `maxspeed`, keeping its direction.
    void onUpdate() override;
    /// Plays "SE_Bound2".
    void onTriggerEnter(eng::Collider& other) override;
};

}  // namespace st
