#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {
// Live engines in construction order; engines may end in any order.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// Counts the engine's own walks over its objects (frame, load, shutdown, broadcasts) that are
// under way, so a hook cannot free what a walk still holds.
class WalkScope {
public:
    explicit WalkScope(int& depth) : depth_(depth) { ++depth_; }
    ~WalkScope() { --depth_; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    int& depth_;
};
}  // namespace

Engine::Engine() : persistent_(std::make_unique<Scene>("DontDestroy", -1)) {
    // Objects made before the first load live in an unnamed start-up scene.
    scenes_.push_back(std::make_unique<Scene>("", -1));
    activeScene_ = scenes_.back().get();
    liveEngines().push_back(this);
}

Engine::~Engine() {
    shutdown();
    // The back ends go before the services, and services newest first: a later one may hold
    // assets of an earlier one.
    modules_.clear();
    moduleLookups_.clear();
    while (!services_.empty()) services_.pop_back();
    std::erase(liveEngines(), this);
}

Engine* Engine::current() {
    const auto& engines = liveEngines();
    return engines.empty() ? nullptr : engines.back();
}

EngineService* Engine::findService(std::type_index type) const {
    for (const auto& [t, s] : services_)
        if (t == type) return s.get();
    return nullptr;
}

void Engine::addModule(std::shared_ptr<EngineModule> module) {
    modules_.push_back(std::move(module));
    moduleLookups_.clear();
}

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = obj.get();
    raw->attachTo(parent, parent ? nullptr : activeScene_, std::move(obj));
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
    if (root.parent_ || root.scene_ == persistent_.get() || !root.scene_) return;
    std::unique_ptr<SceneObject> self;
    root.detachFromOwner(self);
    root.attachTo(nullptr, persistent_.get(), std::move(self));
}

SceneObject* Engine::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto search = [&](const Scene& s) -> SceneObject* {
        for (const auto& r : s.roots_) {
            if (r->destroyPending_) continue;
            if (r->name_ == head)
                if (SceneObject* hit = r->find(rest)) return hit;
        }
        return nullptr;
    };
    for (const auto& s : scenes_)
        if (SceneObject* hit = search(*s)) return hit;
    if (SceneObject* hit = search(*persistent_)) return hit;
    // A bare name also matches any object by name, depth-first.
    if (slash == std::string_view::npos) {
        SceneObject* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (!found && o.name_ == head && !o.destroyPending_) found = &o;
        });
        return found;
    }
    return nullptr;
}

namespace {
bool visitActive(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    if (!o.activeSelf() || o.isDestroyPending()) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.childCount(); i++)
        if (!visitActive(*o.child(i), visit)) return false;
    return true;
}
void visitAll(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); i++) visitAll(*o.child(i), visit);
}
}  // namespace

void Engine::forEachActiveObject(const std::function<bool(SceneObject&)>& visit) const {
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_)
            if (!visitActive(*r, visit)) return;
    for (const auto& r : persistent_->roots_)
        if (!visitActive(*r, visit)) return;
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (const auto& s : scenes_)
        for (const auto& r : s->roots_) visitAll(*r, visit);
    for (const auto& r : persistent_->roots_) visitAll(*r, visit);
}

std::optional<Vec2> Engine::screenPointOf(const SceneObject& object) {
    for (auto& m : modules_)
        if (auto p = m->screenPointOf(object)) return p;
    return std::nullopt;
}

bool Engine::screenshot(const std::string& path, std::string& error) {
    for (auto& m : modules_)
        if (m->canScreenshot()) return m->screenshot(path, error);
    error = "this build has no renderer to take a screenshot with";
    return false;
}

void Engine::setBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }

int Engine::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildScenes_.size(); i++)
        if (buildScenes_[i] == name) return static_cast<int>(i);
    return -1;
}

bool Engine::loadScene(const std::string& name, LoadMode mode) {
    if (buildIndexOf(name) < 0) {
        Log::error("Scene '" + name + "' couldn't be loaded because it is not in the build");
        return false;
    }
    pendingLoads_.emplace_back(name, mode);
    return true;
}

std::string Engine::loadSceneNow(const std::string& name, LoadMode mode) {
    if (buildIndexOf(name) < 0) {
        std::string msg = "Scene '" + name + "' couldn't be loaded because it is not in the build";
        Log::error(msg);
        return msg;
    }
    if (shuttingDown_) {
        std::string msg = "Scene '" + name + "' couldn't be loaded because the engine is shutting down";
        Log::error(msg);
        return msg;
    }
    if (walkDepth_ > 0) {
        // Loading now would free the objects and components the running walk still holds.
        Log::warning("Scene '" + name +
                     "' is loaded at the end of the frame: loadSceneNow was called from a hook");
        pendingLoads_.emplace_back(name, mode);
        return {};
    }
    return performLoad(name, mode);
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->buildIndex_ >= 0) out.push_back(s.get());
    return out;
}

std::string Engine::performLoad(const std::string& name, LoadMode mode) {
    WalkScope walk(walkDepth_);
    auto scene = std::make_unique<Scene>(name, buildIndexOf(name));
    if (sceneBuilder_) {
        std::string err = sceneBuilder_(*this, *scene);
        if (!err.empty()) {
            Log::error("Scene '" + name + "' failed to load: " + err);
            return err;  // the half-built scene goes; no hook of it has run
        }
    }
    if (mode == LoadMode::Single) {
        auto old = std::move(scenes_);
        scenes_.clear();
        activeScene_ = nullptr;
        for (auto& s : old) unloadScene(*s);
    }
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    structureChanged();
    if (mode == LoadMode::Single || !activeScene_) activeScene_ = raw;
    std::function<void(SceneObject&)> clear = [&](SceneObject& o) {
        o.prototype_ = false;
        for (auto& c : o.children_) clear(*c);
    };
    for (auto& r : raw->roots_) {
        clear(*r);
        r->setSceneRecursive(raw);
    }
    for (std::size_t i = 0; i < raw->roots_.size(); i++) runCreatedHooks(*raw->roots_[i]);
    sceneLoaded_.raise(*raw, mode);
    return {};
}

void Engine::unloadScene(Scene& scene) {
    structureChanged();
    for (auto& r : scene.roots_) runDestroyedHooks(*r);
    scene.roots_.clear();
    scene.lifetime_.end();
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

void Engine::collectActive(std::vector<Component*>& out) const {
    out.clear();
    forEachActiveObject([&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->enabled_ && c->created_ && !c->destroyPending_) out.push_back(c.get());
        return true;
    });
}

const std::vector<Component*>& Engine::liveComponents() {
    if (liveVersion_ != structureVersion_) {
        collectActive(live_);
        unstarted_.clear();
        for (Component* c : live_)
            if (!c->started_) unstarted_.push_back(c);
        liveVersion_ = structureVersion_;
    }
    return live_;
}

void Engine::runStartHooks() {
    liveComponents();
    if (unstarted_.empty()) return;
    running_ = unstarted_;
    for (Component* c : running_)
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        }
    std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Engine::runUpdateHooks() {
    running_ = liveComponents();
    std::uint64_t version = structureVersion_;
    // Components are freed only at the end of the frame, so the pointers stay valid here. While
    // no hook changes the structure, every listed component is still active and enabled.
    for (Component* c : running_)
        if (c->started_ && (version == structureVersion_ || c->isActiveAndEnabled())) c->onUpdate();
}

void Engine::frame(float realSeconds) {
    WalkScope walk(walkDepth_);
    time_.beginFrame(realSeconds);
    runStartHooks();
    for (auto& m : modules_) m->onInput(*this);
    for (auto& m : modules_) m->onFixedUpdate(*this);
    runUpdateHooks();
    scheduler_.advance(time_.time());
    for (auto& [type, s] : services_) s->onAnimate(*this);
    for (auto& m : modules_) m->onLateFrame(*this);
    for (auto& m : modules_) m->onRender(*this);
    endOfFrame();
    input_.endFrame();
}

void Engine::endOfFrame() {
    processDestruction();
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& [name, mode] : loads) performLoad(name, mode);
    processDestruction();  // anything a load's hooks destroyed
}

void Engine::runDestroyedHooks(SceneObject& object) {
    structureChanged();
    for (auto& c : object.components_)
        if (c->created_) {
            c->created_ = false;  // once
            c->onDestroyed();
        }
    for (std::size_t i = 0; i < object.children_.size(); i++) runDestroyedHooks(*object.children_[i]);
}

void Engine::destroyNow(SceneObject& object) {
    runDestroyedHooks(object);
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
        for (auto& ref : objs)
            if (SceneObject* o = ref.get()) destroyNow(*o);
    }
}

void Engine::broadcastAppPause(bool paused) {
    WalkScope walk(walkDepth_);
    collectActive(scratch_);
    auto list = scratch_;
    for (Component* c : list)
        if (c->isActiveAndEnabled()) c->onAppPause(paused);
}

void Engine::broadcastAppQuit() {
    WalkScope walk(walkDepth_);
    collectActive(scratch_);
    auto list = scratch_;
    for (Component* c : list)
        if (c->isActiveAndEnabled()) c->onAppQuit();
}

void Engine::shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    WalkScope walk(walkDepth_);
    processDestruction();
    for (auto& [type, s] : services_) s->onShutdown();
    auto old = std::move(scenes_);
    scenes_.clear();
    activeScene_ = nullptr;
    for (auto& s : old) unloadScene(*s);
    unloadScene(*persistent_);
}

}  // namespace eng
