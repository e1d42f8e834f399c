/*
 * Adds the tower's component classes to the registry under string names; each is spelled like its
 * class but written out separately, so renaming a class leaves its registered name as it was.
 */
#include "game/tower/tower_types.h"

#include "engine/assets/registry.h"
#include "game/tower/broken.h"
#include "game/tower/cloud.h"
#include "game/tower/game.h"
#include "game/tower/game_manager.h"
#include "game/tower/hexa.h"
#include "game/tower/pattern.h"
#include "game/tower/star.h"
#include "game/tower/tile_sprite.h"
#include "game/tower/velocity2d_tmp.h"

namespace st {

void registerTowerTypes(eng::ComponentRegistry& registry) {
    registry.add<TileSprite>("TileSprite");
    registry.add<Pattern>("Pattern");
    registry.add<Hexa>("Hexa");
    registry.add<Cloud>("Cloud");
    registry.add<Star>("Star");
    registry.add<Broken>("Broken");
    registry.add<Game>("Game");
    registry.add<GameManager>("GameManager");
    registry.add<Velocity2DTmp>("Velocity2DTmp");
}

}  // namespace st
