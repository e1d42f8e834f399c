/*
 * Dresses a block when it starts and hands out its body. onStart takes the atlas from the
 * GameManager and the skin from the player data, then has PictureName build the picture's name;
 * EnablePhysics reaches the body through the handle that body() caches.
 */
#include "game/tower/tile_sprite.h"

#include <array>
#include <string_view>

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/sprite.h"
#include "game/data/user/user_data.h"
#include "game/tower/game_manager.h"

namespace st {

namespace {

// Shape code to shape number of the block pictures, "main_block_{skin}_{number}_{variant}".
constexpr std::array<std::string_view, 22> kShapeCodes = {
    "i", "i2", "i3", "i4",  "i5", "c", "cr",  "cb",    "cbr", "l",     "lr",
    "z", "zr", "zb", "zbr", "o",  "u", "tri", "tri_o", "rou", "rou_h", "pol"};

}  // namespace

std::string TileSprite::PictureName(const std::string& tileId, int skin, int variant) {
    if (tileId == "coin") return "main_block_coin";
    // The place in kShapeCodes becomes part of the name, so the order there must match the atlas:
    // "cr" at index 6 with skin 2 and variant 3 gives "main_block_2_7_3".
    for (std::size_t i = 0; i < kShapeCodes.size(); i++)
        if (kShapeCodes[i] == tileId)
            return "main_block_" + std::to_string(skin) + "_" + std::to_string(i + 1) + "_" +
                   std::to_string(variant);
    return "";
}

void TileSprite::onStart() {
    GameManager* manager = GameManager::Existing();
    if (!manager) return;
    // Missions use skin 1 whatever skin was used last, in step with the first atlas that
    // tileAtlasPathFor gives them.
    const int skin = UserData::getCurrentGameStage() >= 1 ? 1 : UserData::getLastUseSkin();
    eng::Sprite* sprite = object().getComponent<eng::Sprite>();
    if (sprite) sprite->atlas = manager->currentTileAtlas;
    const int variant = engine().random().rangeInclusive(1, 4);
    const std::string name = PictureName(tileId, skin, variant);
    if (sprite && !name.empty()) sprite->spriteName = name;
    if (sprite) sprite->makePixelPerfect();
    if (eng::Sprite* first = object().getComponentInChildren<eng::Sprite>()) first->makePixelPerfect();
}

eng::Rigidbody2D* TileSprite::body() {
    // An empty handle is looked up again, except once the object is about to be destroyed.
    if (!lookedUp_ || (!body_ && !object().isDestroyPending())) {
        body_ = object().getComponent<eng::Rigidbody2D>();
        lookedUp_ = true;
    }
    return body_.get();
}

void TileSprite::EnablePhysics() {
    if (auto* b = body()) b->setBodyType(eng::BodyType2D::Dynamic);
}

}  // namespace st
