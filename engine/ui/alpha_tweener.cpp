/*
 * Blends an alpha and sets it on the Graphics found at each call.
 */
#include "engine/ui/alpha_tweener.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace eng {

void AlphaTweener::apply(float t) {
    float a = lerp(from, to, t);
    for (Graphic* g : object().getComponents<Graphic>()) g->setAlpha(a);
}

}  // namespace eng
