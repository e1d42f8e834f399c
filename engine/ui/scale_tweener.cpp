/*
 * Writes the scale blended between both ends onto the object.
 */
#include "engine/ui/scale_tweener.h"

#include "engine/core/scene_object.h"

namespace eng {

void ScaleTweener::apply(float t) { object().setLocalScale(lerp(from, to, t)); }

}  // namespace eng
