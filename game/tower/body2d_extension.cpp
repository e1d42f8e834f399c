#include "game/tower/body2d_extension.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/tower/velocity2d_tmp.h"

namespace st {

void Body2DExtension::Pause(eng::Rigidbody2D& body, eng::SceneObject& owner) {
    owner.addComponent<Velocity2DTmp>()->Set(body);
    body.setBodyType(eng::BodyType2D::Kinematic);
}

void Body2DExtension::Resume(eng::Rigidbody2D& body, eng::SceneObject& owner) {
    Velocity2DTmp* kept = owner.getComponent<Velocity2DTmp>();
    if (!kept) return;
    // The type first: a body made static meanwhile would drop velocities given before.
    body.setBodyType(eng::BodyType2D::Dynamic);
    body.setVelocity(kept->Velocity());
    body.setAngularVelocity(kept->AngularVelocity());
    owner.engine().destroy(kept);
}

}  // namespace st
