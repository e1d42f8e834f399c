/*
 * Keeps a tree in which each attached object is owned by its parent's child list or its scene's
 * root list and points back with raw pointers. World placement is not stored but worked out on
 * each call by walking up the parents. A move takes the object out with detachFromOwner and hands
 * it on with attachTo, and changes to the tree are reported to the engine through
 * structureChanged. Activation is reported only when activeInHierarchy differs before and after a
 * change.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace eng {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// One inactive or prototype object anywhere up the chain makes the whole branch below it inactive.
bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_ || o->prototype_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag alone does not decide: under an inactive parent both answers are false and neither
    // engine call is made.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    engine_->structureChanged();
    bool now = activeInHierarchy();
    if (!was && now) engine_->objectActivated(*this);
    if (was && !now) engine_->objectDeactivated(*this);
}

Affine2 SceneObject::localToWorld() const {
    Affine2 local = Affine2::compose(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
    // The right-hand map applies first, so a point goes through the local transform and then the
    // parent's.
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    Vec2 p = parent_->localToWorld().apply(localPosition_.xy());
    // z is a plain sum, untouched by the parent's scale or rotation.
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void SceneObject::setPosition(Vec3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    // Under a parent chain with a zero scale, inverse gives the identity, so the world x and y are
    // stored as local ones.
    Vec2 p = parent_->localToWorld().inverse().apply(world.xy());
    localPosition_ = {p.x, p.y, world.z - parent_->position().z};
}

// Angles are added axis by axis and not wrapped: 270 under 180 reports 450.
Vec3 SceneObject::eulerAngles() const { return parent_ ? parent_->eulerAngles() + localEuler_ : localEuler_; }

void SceneObject::setEulerAngles(Vec3 world) {
    localEuler_ = parent_ ? world - parent_->eulerAngles() : world;
}

Vec3 SceneObject::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec2 SceneObject::worldToLocal(Vec2 world) const { return localToWorld().inverse().apply(world); }

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

int SceneObject::siblingIndex() const {
    // An object with neither parent nor scene searches its own children, does not find itself and
    // reports 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); i++)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

SceneObject* SceneObject::find(std::string_view relativePath) const {
    const SceneObject* at = this;
    // Each round takes one name and steps down. An empty path returns this object. The first match
    // is final: if it lacks the rest of the path, a later sibling of the same name is not tried.
    while (!relativePath.empty()) {
        auto slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before componentAdded, so the engine receives a component that already knows its object.
    c->object_ = this;
    components_.push_back(std::move(component));
    engine_->structureChanged();
    // markDestroyRecursive has already passed over this object, so a late component has to be
    // marked here.
    if (destroyPending_) c->destroyPending_ = true;
    engine_->componentAdded(*c);
    return c;
}

void SceneObject::destroy() { engine_->destroy(this); }

void SceneObject::addPrototypeChild(std::unique_ptr<SceneObject> child) {
    // The pointer is taken first because the call both runs on the object and moves its ownership
    // away.
    SceneObject* raw = child.get();
    raw->attachTo(this, nullptr, std::move(child));
}

// Needs a parent or a scene, and the object must be in that list. Ownership moves into out before
// the erase; otherwise erasing the entry would delete this object. scene_ keeps its old value
// until attachTo sets it.
void SceneObject::detachFromOwner(std::unique_ptr<SceneObject>& out) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    out = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    engine_->structureChanged();
}

// A given parent decides the scene and the scene argument is ignored; without a parent, scene must
// not be null.
void SceneObject::attachTo(SceneObject* parent, Scene* scene, std::unique_ptr<SceneObject> self) {
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
        setSceneRecursive(parent->scene_);
    } else {
        scene->roots_.push_back(std::move(self));
        setSceneRecursive(scene);
    }
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    engine_->structureChanged();
    for (auto& c : children_) c->setSceneRecursive(scene);
}

// Only sets flags; the objects stay in the tree, but find and getComponent already pass over what
// is marked.
void SceneObject::markDestroyRecursive() {
    destroyPending_ = true;
    engine_->structureChanged();
    for (auto& c : components_) c->destroyPending_ = true;
    for (auto& ch : children_) ch->markDestroyRecursive();
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    // Moving under itself or a descendant would make a cycle that no scene owns.
    if (parent == parent_ || (parent && parent->isDescendantOf(*this))) return;
    if (!scene_ && !parent_) return;  // a prototype root is held by its asset
    // World values are read before detaching, since they depend on the old parent.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    bool was = activeInHierarchy();
    Scene* scene = scene_;
    std::unique_ptr<SceneObject> self;
    detachFromOwner(self);
    attachTo(parent, scene, std::move(self));
    if (keepWorld) {
        setPosition(worldPos);
        setEulerAngles(worldEuler);
        if (parent) {
            Vec3 ps = parent->lossyScale();
            // World scale 2 under a parent of scale 4 gives local 0.5. Under a zero scale no local
            // value could restore it, so the world scale is kept as it is.
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    // Moving between two active parents changes nothing here, so no activation is reported.
    bool now = activeInHierarchy();
    if (!was && now) engine_->objectActivated(*this);
    if (was && !now) engine_->objectDeactivated(*this);
}

}  // namespace eng
