#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"

namespace eng {

class Atlas;
class Graphic;
class SceneObject;

/// Adds the picture `name` of `atlas` to `o` as a sprite at the picture's own size or, where the atlas or
/// the picture is missing (content without its baked art), a plain panel of `size` in `plain`, so an
/// interface built in code still shows its shapes. Returns the graphic added.
Graphic* addPictureOrPanel(SceneObject* o, const std::shared_ptr<Atlas>& atlas, const std::string& name,
                           Vec2 size, Color plain, int depth, bool takesClicks);

}  // namespace eng
