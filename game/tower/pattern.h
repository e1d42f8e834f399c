#pragma once

#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/tower/tile_sprite.h"

namespace st {

/// A chunk of the tower: blocks in rows (floors) of 70 units below its top edge at local y = 0.
/// Chunk templates are "Prefab/Pattern/Pattern_{n}" (docs/TOWER.md).
class Pattern : public eng::Component {
public:
    /// The chunk's blocks; blocks broken or removed in play leave the list.
    std::vector<eng::Ref<TileSprite>> tiles;
    /// Rows of the chunk; the chunk is 70 x floors units tall.
    int floors = 0;

    static void reflect(eng::FieldBinder<Pattern>& f) {
        f.field("tiles", &Pattern::tiles).field("floors", &Pattern::floors);
    }

    /// The template the chunk was made from; set by the tower right after the copy is made.
    int patternIndex() const { return _patternIndex; }
    void setPatternIndex(int index) { _patternIndex = index; }

    void onStart() override;
    /// Refills `tiles` with every active TileSprite of the chunk's tree, in tree order. An
    /// authoring aid; play never calls it.
    void findAllChildren();

private:
    int _patternIndex = 1;
};

}  // namespace st
