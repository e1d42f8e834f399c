#include "engine/core/engine.h"

#include <algorithm>
#include <iterator>
#include <string>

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

// Shutdown repeats while destroyed hooks keep creating objects; past this it gives up on hooks.
constexpr int kMaxShutdownRounds = 64;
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
    Scene* raw = scene.get();
    std::vector<Ref<SceneObject>> built;
    for (auto& r : raw->roots_) built.emplace_back(r.get());
    if (mode == LoadMode::Single) {
        // The new scene is active, still empty, while the old ones go: what their destroyed hooks
        // create lands in it. The built roots join it afterwards, ahead of those.
        auto roots = std::move(raw->roots_);
        raw->roots_.clear();
        auto old = std::move(scenes_);
        scenes_.clear();
        scenes_.push_back(std::move(scene));
        activeScene_ = raw;
        unloadScenes(std::move(old));
        raw->roots_.insert(raw->roots_.begin(), std::make_move_iterator(roots.begin()),
                           std::make_move_iterator(roots.end()));
    } else {
        scenes_.push_back(std::move(scene));
        if (!activeScene_) activeScene_ = raw;
    }
    structureChanged();
    std::function<void(SceneObject&)> clear = [&](SceneObject& o) {
        o.prototype_ = false;
        for (auto& c : o.children_) clear(*c);
    };
    for (auto& r : built)
        if (r) clear(*r);
    // Handles, not indices: a created hook may move or add roots.
    for (auto& r : built)
        if (r) runCreatedHooks(*r);
    sceneLoaded_.raise(*raw, mode);
    return {};
}

void Engine::unloadScenes(std::vector<std::unique_ptr<Scene>> scenes) {
    std::vector<Ref<SceneObject>> roots;
    for (const auto& s : scenes)
        for (const auto& r : s->roots_) roots.emplace_back(r.get());
    runDestroyedHooksOf(roots);
    for (auto& s : scenes) {
        s->roots_.clear();
        s->lifetime_.end();
    }
    structureChanged();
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
        updaters_.clear();
        for (Component* c : live_) {
            if (!c->started_) unstarted_.push_back(c);
            if (c->frameHook_) updaters_.push_back(c);
        }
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
    liveComponents();
    running_ = updaters_;
    std::uint64_t version = structureVersion_;
    // Components are freed only at the end of the frame, so the pointers stay valid here. While
    // no hook changes the structure, every listed component is still active and enabled.
    for (Component* c : running_)
        if (c->started_ && (version == structureVersion_ || c->isActiveAndEnabled())) c->onUpdate();
    std::erase_if(updaters_, [](const Component* c) { return !c->frameHook_; });
}

void Engine::frame(float realSeconds) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const Clock::time_point began = Clock::now();
    const double interval = lastFrameStart_ == Clock::time_point{} ? 0.0 : seconds(began - lastFrameStart_);
    lastFrameStart_ = began;

    WalkScope walk(walkDepth_);
    time_.beginFrame(realSeconds);
    runStartHooks();
    for (auto& m : modules_) m->onInput(*this);
    const Clock::time_point physicsBegan = Clock::now();
    for (auto& m : modules_) m->onFixedUpdate(*this);
    const Clock::time_point physicsEnded = Clock::now();
    runUpdateHooks();
    scheduler_.advance(time_.time());
    for (auto& [type, s] : services_) s->onAnimate(*this);
    for (auto& m : modules_) m->onLateFrame(*this);
    const Clock::time_point renderBegan = Clock::now();
    for (auto& m : modules_) m->onRender(*this);
    const Clock::time_point renderEnded = Clock::now();
    endOfFrame();
    input_.endFrame();
    timings_ = {time_.frameCount(), interval, seconds(physicsEnded - physicsBegan),
                seconds(renderEnded - renderBegan), seconds(Clock::now() - began)};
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

void Engine::broadcastAppPause(bool paused) {
    appPaused_.raise(paused);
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
