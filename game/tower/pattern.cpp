/*
 * Resets a chunk's scale at start and can rebuild its block list by walking its tree.
 */
#include "game/tower/pattern.h"

#include <functional>

#include "engine/core/scene_object.h"

namespace st {

void Pattern::onStart() { object().setLocalScale({1, 1, 1}); }

void Pattern::findAllChildren() {
    tiles.clear();
    std::function<void(eng::SceneObject&)> walk = [&](eng::SceneObject& o) {
        // An inactive object hides its whole subtree, active blocks included.
        if (!o.activeSelf()) return;
        if (auto* tile = o.getComponent<TileSprite>()) tiles.emplace_back(tile);
        for (eng::SceneObject* child : o.children()) walk(*child);
    };
    walk(object());
}

}  // namespace st
