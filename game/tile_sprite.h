#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// One breakable block of a chunk. Its object also carries a Rigidbody2D, the collider parts of its
/// shape (content/Blocks/shapes.json) and a Sprite from the block atlas.
class TileSprite : public eng::Component {
public:
    /// The block's shape code ("i", "i2", ..., "pol") or "coin" for a coin block.
    std::string tileId;

    static void reflect(eng::FieldBinder<TileSprite>& f) { f.field("tileId", &TileSprite::tileId); }

    /// Makes the block's body dynamic; nothing when it has none.
    void EnablePhysics();
};

}  // namespace st
