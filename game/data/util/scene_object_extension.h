#pragma once

#include <string>

#include "engine/core/scene_object.h"

namespace st {

/// Object-tree helpers. The engine has no materials, so there is no material setter.
struct SceneObjectExtension {
    /// A new, empty, active object named `childName` under `object`, keeping its world placement (the
    /// origin, unrotated, unscaled). Null for an object that is part of a template.
    static eng::SceneObject* CreateChild(eng::SceneObject& object, const std::string& childName);
    /// Sets the layer, or the tag, on `object` and every object below it; an absent object is ignored.
    static void SetLayerInChildren(eng::SceneObject* object, int layerNo);
    static void SetTagInChildren(eng::SceneObject* object, const std::string& tagName);
};

}  // namespace st
