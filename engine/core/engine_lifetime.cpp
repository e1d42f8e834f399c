#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {
namespace {
// Shutdown repeats while destroyed hooks keep creating objects; past this it gives up on hooks.
constexpr int kMaxShutdownRounds = 64;
}  // namespace

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->attachTo(parent, parent ? nullptr : activeScene_, std::move(obj));
    // Under a dying parent it goes with the parent; marked now, none of its hooks run.
    if (parent && parent->destroyPending_) raw->markDestroyRecursive();
    return raw;
}

std::unique_ptr<SceneObject> Engine::createPrototype(std::string name) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    obj->prototype_ = true;
    return obj;
}

SceneObject* Engine::adopt(std::unique_ptr<SceneObject> root, SceneObject* parent) {
    SceneObject* raw = root.get();
    std::function<void(SceneObject&)> clear = [&](SceneObject& o) {
        o.prototype_ = false;
        for (auto& c : o.children_) clear(*c);
    };
    clear(*raw);
    raw->attachTo(parent, parent ? nullptr : activeScene_, std::move(root));
    if (parent && parent->destroyPending_) raw->markDestroyRecursive();
    runCreatedHooks(*raw);
    return raw;
}

void Engine::destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    object->markDestroyRecursive();
    pendingObjectDestroys_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    structureChanged();
    pendingComponentDestroys_.emplace_back(component);
}

void Engine::markPersistent(SceneObject& root) {
    if (root.parent_ || root.scene_ == persistent_.get() || !root.scene_ || root.destroyPending_) return;
    std::unique_ptr<SceneObject> self;
    root.detachFromOwner(self);
    root.attachTo(nullptr, persistent_.get(), std::move(self));
}

void Engine::objectActivated(SceneObject& object) { runCreatedHooks(object); }

void Engine::objectDeactivated(SceneObject& object) {
    scheduler_.dropOwnedBy(object);
    for (auto& [type, s] : services_) s->onObjectDeactivated(object);
}

void Engine::componentAdded(Component& component) {
    if (component.created_ || component.destroyPending_) return;
    if (!component.object().activeInHierarchy()) return;
    component.created_ = true;
    structureChanged();
    component.onCreated();
}

void Engine::runCreatedHooks(SceneObject& object) {
    Ref<SceneObject> self(&object);
    for (std::size_t i = 0; i < object.components_.size(); i++) {
        if (!self || !object.activeInHierarchy()) return;  // a hook turned it off: the rest waits
        Component* c = object.components_[i].get();
        if (c->created_ || c->destroyPending_) continue;
        c->created_ = true;
        structureChanged();
        c->onCreated();
    }
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : object.children_) kids.emplace_back(ch.get());
    for (auto& kid : kids)
        if (kid && kid->activeInHierarchy()) runCreatedHooks(*kid);
}

void Engine::runDestroyedHooks(SceneObject& object) {
    structureChanged();
    // A hook may add components or children; they are born dying and get no hooks, and an index
    // and a list of handles survive the additions.
    for (std::size_t i = 0; i < object.components_.size(); i++) {
        Component* c = object.components_[i].get();
        if (c->created_) {
            c->created_ = false;  // once
            c->onDestroyed();
        }
    }
    std::vector<Ref<SceneObject>> kids;
    for (auto& ch : object.children_) kids.emplace_back(ch.get());
    for (auto& kid : kids)
        if (kid) runDestroyedHooks(*kid);
}

void Engine::runDestroyedHooksOf(const std::vector<Ref<SceneObject>>& trees) {
    for (const auto& t : trees)
        if (t) t->markDestroyRecursive();
    for (const auto& t : trees)
        if (t) runDestroyedHooks(*t);
}

void Engine::destroyNow(SceneObject& object) {
    std::unique_ptr<SceneObject> owned;
    if (object.parent_ || object.scene_) object.detachFromOwner(owned);
    // `owned` frees the subtree here; every handle to it expires with its lifetime token.
}

void Engine::processDestruction() {
    // Destroyed hooks may destroy more; repeat until nothing is pending.
    for (int guard = 0; guard < 64 && !(pendingObjectDestroys_.empty() && pendingComponentDestroys_.empty());
         guard++) {
        auto comps = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            SceneObject& o = c->object();
            if (o.destroyPending_) continue;  // goes with its object
            if (c->created_) {
                c->created_ = false;
                c->onDestroyed();
            }
            std::erase_if(o.components_, [c](const auto& p) { return p.get() == c; });
            structureChanged();
        }
        auto objs = std::move(pendingObjectDestroys_);
        pendingObjectDestroys_.clear();
        // Every hook of the pass first, then the frees: no hook sees another tree half gone.
        runDestroyedHooksOf(objs);
        for (auto& ref : objs)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

void Engine::shutdown() {
    if (shuttingDown_) return;  // called again from a hook
    shuttingDown_ = true;
    WalkScope walk(walkDepth_);
    processDestruction();
    for (auto& [type, s] : services_) s->onShutdown();
    // Everything goes the way destroy() takes it. The scenes stay in place while the hooks run,
    // so what a destroyed hook creates lands in the active scene and goes in the next round.
    for (int round = 0;; round++) {
        std::vector<Ref<SceneObject>> live;
        auto collect = [&](const Scene& s) {
            for (const auto& r : s.roots_)
                if (!r->destroyPending_) live.emplace_back(r.get());
        };
        for (const auto& s : scenes_) collect(*s);
        collect(*persistent_);
        if (live.empty()) break;
        if (round == kMaxShutdownRounds) {
            Log::error("Destroyed hooks kept creating objects during shutdown; " +
                       std::to_string(live.size()) + " objects were freed without their destroyed hooks");
            break;
        }
        runDestroyedHooksOf(live);
        processDestruction();  // what the hooks destroyed on their own
    }
    pendingLoads_.clear();
    pendingObjectDestroys_.clear();
    pendingComponentDestroys_.clear();
    // A fresh start-up scene keeps createObject valid after shutdown; the destructor shuts down
    // whatever is made there.
    auto old = std::move(scenes_);
    scenes_.clear();
    scenes_.push_back(std::make_unique<Scene>("", -1));
    activeScene_ = scenes_.back().get();
    for (auto& s : old) {
        s->roots_.clear();
        s->lifetime_.end();
    }
    persistent_->roots_.clear();
    persistent_->lifetime_.end();
    structureChanged();
    shuttingDown_ = false;
}

}  // namespace eng
