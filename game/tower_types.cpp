/*
 * Enters the tower's component classes in the registry, each under a text name.
 */
#include "game/tower_types.h"

#include "engine/assets/registry.h"
#include "game/broken.h"
#include "game/cloud.h"
#include "game/game.h"
#include "game/game_manager.h"
#include "game/hexa.h"
#include "game/pattern.h"
#include "game/star.h"
#include "game/tile_sprite.h"
#include "game/velocity2d_tmp.h"

namespace st {

// The text is separate from the C++ class name: renaming a class leaves its registered name alone,
// while editing the text changes the name the type is registered under.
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
