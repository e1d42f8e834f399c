/*
 * Creates child objects and spreads a layer or tag down an object tree. The two spreading
 * functions recurse depth first, setting each object before its children.
 */
#include "game/data/util/scene_object_extension.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace st {

eng::SceneObject* SceneObjectExtension::CreateChild(eng::SceneObject& object, const std::string& childName) {
    if (object.isPrototype()) {
        eng::Log::error("CreateChild: '" + object.name() + "' is part of a template; no child '" + childName +
                        "' was made");
        return nullptr;
    }
    // Made at the root first, so that the new object starts at the world origin.
    eng::SceneObject* child = object.engine().createObject(childName);
    // Passing true keeps the world placement, so the local values absorb the parent's: under an
    // unrotated, unscaled parent at (5, 0, 0) the child's local position is (-5, 0, 0).
    child->setParent(&object, true);
    return child;
}

void SceneObjectExtension::SetLayerInChildren(eng::SceneObject* object, int layerNo) {
    if (!object) return;
    object->setLayer(layerNo);
    for (eng::SceneObject* child : object->children()) SetLayerInChildren(child, layerNo);
}

void SceneObjectExtension::SetTagInChildren(eng::SceneObject* object, const std::string& tagName) {
    if (!object) return;
    object->setTag(tagName);
    for (eng::SceneObject* child : object->children()) SetTagInChildren(child, tagName);
}

}  // namespace st
