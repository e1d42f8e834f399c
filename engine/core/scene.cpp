/*
 * A scene owns its roots and lends out raw pointers; its destructor sits here because deleting
 * them needs the complete SceneObject type.
 */
#include "engine/core/scene.h"

#include "engine/core/scene_object.h"

namespace eng {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::addPrototypeRoot(std::unique_ptr<SceneObject> root) {
    SceneObject* raw = root.get();
    raw->attachTo(nullptr, this, std::move(root));
}

}  // namespace eng
