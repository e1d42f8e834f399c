#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Engine;
class Scene;

/// A node of a scene: name, tag, layer, active flag, a transform and components. Objects are
/// owned by their scene (roots) or their parent (children); hold them through Ref<SceneObject>.
///
/// Transform: local position, rotation (Euler angles in degrees) and scale, relative to the
/// parent. World placement is derived in the plane: rotation about z and the x/y scale compose
/// as a 2D affine map; z adds up along the chain and only orders drawing. The x and y rotation
/// angles are kept and reported but do not move anything.
class SceneObject {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activating runs pending created hooks in tree order; deactivating drops the delayed calls
    /// and tweens owned by this subtree.
    void setActive(bool active);
    bool isDestroyPending() const { return destroyPending_; }

    // Transform, local.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // Transform, world.
    Affine2 localToWorld() const;
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 world);
    /// Product of the scales along the chain (exact when no rotation skews it).
    Vec3 lossyScale() const;
    Vec2 worldToLocal(Vec2 world) const;

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t i) const { return children_[i].get(); }
    std::vector<SceneObject*> children() const;
    /// Moves this object under `parent` (or to the root of its scene when null), appended last.
    /// keepWorld keeps the world placement; otherwise the local values stay as they are.
    void setParent(SceneObject* parent, bool keepWorld = true);
    int siblingIndex() const;
    bool isDescendantOf(const SceneObject& ancestor) const;  // true for itself
    /// "Root/Child/Leaf".
    std::string path() const;
    /// A direct child by name, or a descendant by relative path "Child/Leaf".
    SceneObject* find(std::string_view relativePath) const;

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyPending()) out.push_back(t);
        return out;
    }
    /// This object first, then descendants depth-first in child order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (const auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }

    /// Destroys this object and its subtree at the end of the frame.
    void destroy();

    /// Content building: appends a built prototype tree as a child of this prototype.
    void addPrototypeChild(std::unique_ptr<SceneObject> child);
    bool isPrototype() const { return prototype_; }

private:
    friend class Engine;
    friend class Scene;

    void detachFromOwner(std::unique_ptr<SceneObject>& out);
    void attachTo(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self);
    void setSceneRecursive(Scene* scene);
    void markDestroyRecursive();

    Engine* engine_;
    Lifetime lifetime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool prototype_ = false;  // part of a template held by an asset: never activated, no hooks
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
