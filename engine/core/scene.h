#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace eng {

class SceneObject;

enum class LoadMode { Single, Additive };

/// A loaded scene: its build name and index and the root objects it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Position in the build list; -1 for the start-up scene and the persistent scene.
    int buildIndex() const { return buildIndex_; }
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject* root(std::size_t i) const { return roots_[i].get(); }
    std::vector<SceneObject*> roots() const;
    /// Content building: appends a built prototype tree as a root (activated by the engine).
    void addPrototypeRoot(std::unique_ptr<SceneObject> root);

private:
    friend class SceneObject;
    friend class Engine;

    std::string name_;
    int buildIndex_;
    Lifetime lifetime_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace eng
