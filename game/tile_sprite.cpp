/*
 * Hands a block over to the physics simulation, where gravity and forces move it.
 */
#include "game/tile_sprite.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"

namespace st {

void TileSprite::EnablePhysics() {
    if (auto* body = object().getComponent<eng::Rigidbody2D>()) body->setBodyType(eng::BodyType2D::Dynamic);
}

}  // namespace st
