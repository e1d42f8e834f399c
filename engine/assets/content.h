#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/assets/registry.h"

namespace eng {

class Engine;
class Scene;
class SceneObject;

// Object trees in content files:
//   {"id": "cam", "name": "Camera", "tag": "MainCamera", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//    "components": [{"type": "Camera", "enabled": true, "size": 568}],
//    "children": [ ... ]}
// or an instance of a prefab with a few overrides:
//   {"prefab": "Prefab/Cloud", "id": "...", "name": "...", "position": [...], "active": false, "children":
//   [...]}
// Scene files: {"kind": "scene", "objects": [ ...trees... ]}; ids are unique within one file.

struct BuildOptions {
    std::string file;                                      // for messages
    const std::vector<SceneObject*>* externals = nullptr;  // targets of {"external": n} references
};

/// Builds one tree as a never-activated prototype (no hooks run). Returns "" or one message
/// naming the file, the object and the field.
std::string buildObjectTree(Engine& engine, const nlohmann::json& node, const BuildOptions& options,
                            std::unique_ptr<SceneObject>& out);

/// Builds a scene file's objects into `scene` (as prototypes; the engine activates them).
std::string buildScene(Engine& engine, const nlohmann::json& sceneJson, const std::string& file,
                       Scene& scene);

/// The engine's scene builder: reads "Scenes/<name>.json" from the resource roots.
std::string loadSceneContent(Engine& engine, Scene& scene);

/// The object tree of a live object as content JSON; references inside the tree use ids,
/// references out of it are listed in ctx.externals.
nlohmann::json writeObjectTree(const SceneObject& root, SaveContext& ctx);

/// Reads the build list "build.json" ({"kind": "build", "scenes": ["Title", ...]}; a scene's
/// build index is its place in the list) and gives it to the engine. Returns "" or an error.
std::string loadBuildList(Engine& engine);

/// Registers the loaders of prefabs, settings assets and atlases, and the engine's scene builder.
void registerContentLoaders(Engine& engine);

/// A copy of a template as a child of `parent` (or at the active scene's root), keeping the
/// template's local placement and active flag. Its created hooks have run when this returns.
/// Null, with the reason logged, if the template is empty or cannot be built.
SceneObject* instantiate(Engine& engine, const Template& source, SceneObject* parent);
SceneObject* instantiate(Engine& engine, const std::shared_ptr<Prefab>& prefab, SceneObject* parent);
/// A copy of a live object.
SceneObject* cloneObject(const SceneObject& original, SceneObject* parent);

template <class C>
C* instantiate(Engine& engine, const TemplateOf<C>& source, SceneObject* parent) {
    Template plain{source.prefab, source.object};
    SceneObject* copy = instantiate(engine, plain, parent);
    return copy ? copy->getComponent<C>() : nullptr;
}

}  // namespace eng
