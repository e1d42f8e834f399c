#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace eng {

/// A template of an object tree ({"kind": "prefab", "object": {...}}), checked when loaded.
/// It keeps the parsed tree and one built, never-activated copy for type checks.
class Prefab : public Asset {
public:
    Prefab(nlohmann::json object, std::unique_ptr<SceneObject> prototype)
        : object_(std::move(object)), prototype_(std::move(prototype)) {}

    const nlohmann::json& objectJson() const { return object_; }
    const SceneObject& prototype() const { return *prototype_; }
    template <class C>
    bool rootHas() const {
        return prototype_->getComponent<C>() != nullptr;
    }

private:
    nlohmann::json object_;
    std::unique_ptr<SceneObject> prototype_;
};

/// What a copy is made from: a prefab, or a live object of a scene (copied as it is now).
/// C is the component the copy's root must carry (SceneObject for any object).
template <class C>
struct TemplateOf {
    std::shared_ptr<Prefab> prefab;
    Ref<SceneObject> object;

    bool empty() const { return !prefab && !object; }
};

using Template = TemplateOf<SceneObject>;

}  // namespace eng
