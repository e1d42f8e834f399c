#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Rigidbody2D;
}

namespace st {

/// One breakable block of a chunk. Its object also carries a Rigidbody2D, the collider parts of its
/// shape (content/Blocks/shapes.json) and a Sprite from the block atlas.
class TileSprite : public eng::Component {
public:
    /// The block's shape code ("i", "i2", ..., "pol") or "coin" for a coin block.
    std::string tileId;

    static void reflect(eng::FieldBinder<TileSprite>& f) { f.field("tileId", &TileSprite::tileId); }

    /// Takes the play's block atlas and a picture of the play's skin in a random variant (a coin
    /// block its coin picture). Without a GameManager (the level tools) the template's picture stays.
    void onStart() override;
    /// The picture name of `tileId` for `skin` and `variant`; "" for an id without a picture of its
    /// own.
    static std::string PictureName(const std::string& tileId, int skin, int variant);
    /// The block's body, looked up once (the physics window asks every frame); null without one.
    eng::Rigidbody2D* body();
    /// Makes the block's body dynamic; nothing when it has none.
    void EnablePhysics();

private:
    eng::Ref<eng::Rigidbody2D> body_;
    bool lookedUp_ = false;
};

}  // namespace st
