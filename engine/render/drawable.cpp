/*
 * Tests a world point against a drawable by moving it into local space, where localBounds applies,
 * edges included.
 */
#include "engine/render/drawable.h"

#include "engine/core/scene_object.h"

namespace eng {

bool Drawable::covers(Vec2 world) const {
    Vec2 min, max;
    if (!localBounds(min, max)) return false;
    Vec2 p = object().worldToLocal(world);
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
}

}  // namespace eng
