#include "game/tower_types.h"

#include "engine/assets/registry.h"
#include "game/hexa.h"
#include "game/pattern.h"
#include "game/tile_sprite.h"

namespace st {

void registerTowerTypes(eng::ComponentRegistry& registry) {
    registry.add<TileSprite>("TileSprite");
    registry.add<Pattern>("Pattern");
    registry.add<Hexa>("Hexa");
}

}  // namespace st
