// Breaking blocks and the physics window: which blocks simulate, which are frozen, which are gone.
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/sprite.h"
#include "game/tower/block_colour.h"
#include "game/tower/game.h"

namespace st {

namespace {

/// Blocks up to 700 below the character simulate: the rows it can still reach and those that hold them.
constexpr float kSimulatedBelowCharacter = 700;
/// After a fall, blocks up to 800 below where the character left the column simulate.
constexpr float kSimulatedBelowFall = 800;
/// Every block of a chunk lies within ±160 of the centre; beyond, it fell off the tower.
constexpr float kColumnHalfWidth = 160;
/// A fallen block more than 250 below the ground plate is out of play and removed.
constexpr float kRemovedBelowPlate = 250;

/// A block's place in the Game plane: its own local position plus its chunk's.
eng::Vec2 planePosition(const TileSprite& tile) {
    eng::Vec3 p = tile.object().localPosition();
    if (eng::SceneObject* chunk = tile.object().parent()) {
        eng::Vec3 c = chunk->localPosition();
        return {p.x + c.x, p.y + c.y};
    }
    return {p.x, p.y};
}

void setBodyType(TileSprite& tile, eng::BodyType2D type) {
    // The body ignores a set to the type it has, so setting it every frame costs a comparison.
    if (auto* body = tile.body()) body->setBodyType(type);
}

bool insideColumn(eng::Vec2 block) { return block.x >= -kColumnHalfWidth && block.x <= kColumnHalfWidth; }
bool outsideColumn(eng::Vec2 block) { return block.x > kColumnHalfWidth || block.x < -kColumnHalfWidth; }

}  // namespace

void Game::DestroyTileSprite(TileSprite& tileSprite) {
    eng::Log::info("DestroyTileSprite (1)");
    const eng::Vec2 at = planePosition(tileSprite);
    const eng::Sprite* picture = tileSprite.object().getComponent<eng::Sprite>();
    const eng::Color colour = picture ? BlockColour(picture->spriteName) : eng::Color{};
    eng::Log::info("DestroyTileSprite (2)");
    Pattern* chunk = takeOut(tileSprite);
    eng::Log::info("DestroyTileSprite (3)");
    if (eng::SceneObject* effect =
            eng::instantiate(engine(), eng::Template{broken.prefab, broken.object}, &object())) {
        effect->setLocalScale({1, 1, 1});
        effect->setActive(true);
        effect->setLocalPosition({at.x, at.y, effect->localPosition().z});
        // The ring and shards are drawn white so that they can take the block's colour.
        if (eng::Sprite* shards = effect->getComponent<eng::Sprite>()) shards->setTint(colour);
    }
    eng::Log::info("DestroyTileSprite (4)");
    dropIfEmpty(chunk);
    eng::Log::info("DestroyTileSprite (5)");
}

void Game::breakTapped(TileSprite& block, int points, int coins) {
    const eng::Vec3 world = block.object().position();
    const eng::Sprite* picture = block.object().getComponent<eng::Sprite>();
    const BlockBreak report{world, picture ? BlockColour(picture->spriteName) : eng::Color{}, points, coins};
    DestroyTileSprite(block);
    OnBlockBroken.raise(report);
}

void Game::DestroyTileSpriteForReset(TileSprite& tileSprite) { dropIfEmpty(takeOut(tileSprite)); }

Pattern* Game::takeOut(TileSprite& tileSprite) {
    eng::SceneObject* parent = tileSprite.object().parent();
    Pattern* chunk = parent ? parent->getComponent<Pattern>() : nullptr;
    if (chunk)
        std::erase_if(chunk->tiles,
                      [&](const eng::Ref<TileSprite>& t) { return !t || t.get() == &tileSprite; });
    tileSprite.object().destroy();
    return chunk;
}

void Game::dropIfEmpty(Pattern* chunk) {
    if (!chunk || !chunk->tiles.empty()) return;
    std::erase_if(patterns, [&](const eng::Ref<Pattern>& p) { return !p || p.get() == chunk; });
    chunk->object().destroy();
}

void Game::destroyCollected() {
    // Taken out of the member first: a break may reach back into the window.
    std::vector<TileSprite*> doomed;
    doomed.swap(removals_);
    for (TileSprite* t : doomed) DestroyTileSprite(*t);
    doomed.clear();
    removals_.swap(doomed);
}

template <class Visit>
void Game::walkBlocks(Visit visit) {
    removals_.clear();
    for (auto& chunk : patterns) {
        if (!chunk) continue;
        for (auto& t : chunk->tiles)
            if (TileSprite* tile = t.get()) visit(*tile, planePosition(*tile));
    }
    destroyCollected();
}

void Game::UpdateStaticFeature() {
    if (!hexa || !floor) return;
    const float characterY = hexa->object().localPosition().y;
    const float floorY = floor->localPosition().y;
    walkBlocks([&](TileSprite& tile, eng::Vec2 b) {
        if (characterY - b.y <= kSimulatedBelowCharacter)
            setBodyType(tile, eng::BodyType2D::Dynamic);
        else if (insideColumn(b))
            setBodyType(tile, eng::BodyType2D::Static);
        if (floorY - b.y > kRemovedBelowPlate && outsideColumn(b)) removals_.push_back(&tile);
    });
}

void Game::UpdateStaticFeatureAfterDead() {
    walkBlocks([&](TileSprite& tile, eng::Vec2 b) {
        if (_deadY - b.y <= kSimulatedBelowFall) {
            setBodyType(tile, eng::BodyType2D::Dynamic);
        } else {
            setBodyType(tile, eng::BodyType2D::Static);
            if (outsideColumn(b)) removals_.push_back(&tile);
        }
    });
}

}  // namespace st
