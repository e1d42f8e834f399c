#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/engine_service.h"
#include "engine/core/event.h"
#include "engine/core/frame_timings.h"
#include "engine/core/input.h"
#include "engine/core/platform_info.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace eng {

/// Builds a scene's content into an empty scene; returns an error message or "" on success.
using SceneBuilder = std::function<std::string(Engine&, Scene&)>;

/// The world: loaded scenes and their objects, the clock, the random source, input, delayed
/// calls, tweens and resources, and the frame loop over them. Main thread only.
///
/// Frame order (frame()): time → start hooks → module input (taps, clicks) → module fixed steps
/// (physics, triggers) → frame hooks → delayed calls → tweens → module late frame → render →
/// end of frame (destruction, then scene loads) → input edges cleared.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The most recently constructed engine that is still alive (engines may end in any order),
    /// or null when there is none; for the game's static facades.
    static Engine* current();

    Time& time() { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    PlatformInfo& platform() { return platform_; }
    /// The screen in pixels: the window's drawable area, or the simulated screen of a headless run.
    /// Only the platform sets it (setScreenSize, engine/platform/screen_size.h); everything else
    /// reads it and hears screenChanged.
    const Screen& screen() const { return screen_; }
    /// Raised when the platform has changed the screen's size (never for the size it already had),
    /// with the new screen.
    Event<const Screen&>& screenChanged() { return screenChanged_; }

    /// The engine's service of class T, made on first use (from `T(Engine&)` or `T()`) and kept
    /// until the Engine goes; services go in the reverse order of their making.
    template <class T>
    T& service() {
        static_assert(std::is_base_of_v<EngineService, T>);
        if (EngineService* s = findService(typeid(T))) return static_cast<T&>(*s);
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Engine&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>();
        T& ref = *made;
        services_.emplace_back(typeid(T), std::move(made));
        return ref;
    }

    void addModule(std::shared_ptr<EngineModule> module);
    /// The first module of class T, or null. Found once per class and remembered, so asking
    /// every frame costs no search.
    template <class T>
    T* module() const {
        const std::type_index type(typeid(T));
        for (const auto& [t, m] : moduleLookups_)
            if (t == type) return static_cast<T*>(m);
        T* found = nullptr;
        for (const auto& m : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        moduleLookups_.emplace_back(type, found);
        return found;
    }

    // Objects.

    /// A new active object at the root of the active scene, or under `parent`. Always valid, also
    /// from destroyed hooks: while a single load replaces the scenes the new scene is the active
    /// one; during shutdown the object goes with the rest. Under a parent that is being destroyed
    /// the object is being destroyed too and none of its hooks run.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    /// A new object outside every scene, for templates held by assets; never activated.
    std::unique_ptr<SceneObject> createPrototype(std::string name);
    /// Adopts a built tree (from content) under `parent` or at the active scene's root; the
    /// created hooks run once the whole tree is in place.
    SceneObject* adopt(std::unique_ptr<SceneObject> root, SceneObject* parent);
    void destroy(SceneObject* object);
    void destroy(Component* component);
    /// Moves a root object (with its subtree) into the persistent scene, which survives every
    /// scene load.
    void markPersistent(SceneObject& root);

    /// The first component of class T on an active object, searching loaded scenes in load
    /// order, then the persistent scene, each depth-first.
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        forEachActiveObject([&](SceneObject& o) {
            if (!found) found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// An object by name or path "Parent/Child" across the loaded scenes (the first match).
    SceneObject* find(std::string_view path) const;
    /// Visits active objects depth-first until the visitor returns false.
    void forEachActiveObject(const std::function<bool(SceneObject&)>& visit) const;
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;

    // Scenes.

    void setBuildScenes(std::vector<std::string> names);
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    int buildIndexOf(std::string_view name) const;
    void setSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    /// Queues a load for the end of the frame. A name that is not in the build is logged and
    /// refused (false); the current scenes stay.
    bool loadScene(const std::string& name, LoadMode mode = LoadMode::Single);
    /// Asked at the end of a frame that has loads queued: while it answers false (a browser still
    /// fetching the content they need) the loads wait, and the current scenes go on.
    void setLoadGate(std::function<bool()> gate) { loadGate_ = std::move(gate); }
    /// Performs a load now (start-up; tests). Returns an error message or "". Called from a hook
    /// (inside a frame, a load or a broadcast) it cannot free the objects being walked: it logs a
    /// warning and queues the load for the end of the frame, like loadScene, and returns "".
    /// Refused with an error during shutdown.
    std::string loadSceneNow(const std::string& name, LoadMode mode = LoadMode::Single);
    Scene* activeScene() const { return activeScene_; }
    /// Loaded scenes in load order, without the persistent scene.
    std::vector<Scene*> loadedScenes() const;
    Scene& persistentScene() { return *persistent_; }
    /// Raised after a scene has been loaded and its created hooks have run.
    Event<Scene&, LoadMode>& sceneLoaded() { return sceneLoaded_; }

    /// Where `object` appears on screen: as a module places it, else through the camera that
    /// draws its layer. Empty when nothing shows it.
    std::optional<Vec2> screenPointOf(const SceneObject& object);
    /// Writes the last finished frame to a PNG through the renderer module.
    bool screenshot(const std::string& path, std::string& error);

    /// Schedules `action` on `owner` after `seconds` of scaled time (see Scheduler).
    Scheduler::Id delay(Component& owner, double seconds, std::function<void()> action) {
        return scheduler_.schedule(owner, time_.time(), seconds, std::move(action));
    }

    // Frame.

    /// Runs one frame of `realSeconds` unscaled time.
    void frame(float realSeconds);
    /// What the last finished frame cost (all zero before the first one has ended).
    const FrameTimings& lastFrameTimings() const { return timings_; }
    /// Sends app pause (true: to the background) to every active component.
    void broadcastAppPause(bool paused);
    /// Raised by broadcastAppPause before the components hear it (the input recorder listens).
    Event<bool>& appPaused() { return appPaused_; }
    /// Sends app quit to every active component.
    void broadcastAppQuit();
    /// Destroys everything (end of the run) the way destroy() does: every object is marked, all
    /// destroyed hooks run (in load order, then the persistent scene), and only then is anything
    /// freed. What the hooks create is destroyed too, in further rounds. Queued loads are dropped.
    /// The engine is left with an empty start-up scene.
    void shutdown();

    // Used by SceneObject.
    void objectActivated(SceneObject& object);
    void objectDeactivated(SceneObject& object);
    void componentAdded(Component& component);
    /// Something that decides which components get hooks changed (an object made, moved, turned
    /// on or off, destroyed; a component added, enabled, disabled, created): the list of live
    /// components is made again before the next hooks run.
    void structureChanged() { structureVersion_++; }

private:
    friend void setScreenSize(Engine& engine, Screen screen);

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

    void runStartHooks();
    void runUpdateHooks();
    void endOfFrame();
    void processDestruction();
    void destroyNow(SceneObject& object);
    void runDestroyedHooks(SceneObject& object);
    /// Marks the trees dying, then runs all their destroyed hooks, before any of them is freed.
    void runDestroyedHooksOf(const std::vector<Ref<SceneObject>>& trees);
    void runCreatedHooks(SceneObject& object);
    void collectActive(std::vector<Component*>& out) const;
    /// The live components in tree order, collected again only after the structure changed.
    const std::vector<Component*>& liveComponents();
    EngineService* findService(std::type_index type) const;
    std::string performLoad(const std::string& name, LoadMode mode);
    void unloadScenes(std::vector<std::unique_ptr<Scene>> scenes);

    Time time_;
    Random random_;
    Input input_;
    Scheduler scheduler_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    PlatformInfo platform_;
    Screen screen_;
    std::vector<std::shared_ptr<EngineModule>> modules_;
    FrameTimings timings_;
    std::chrono::steady_clock::time_point lastFrameStart_{};
    // Answers of module<T>(), forgotten when a module is added.
    mutable std::vector<std::pair<std::type_index, void*>> moduleLookups_;

    std::vector<std::string> buildScenes_;
    SceneBuilder sceneBuilder_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* activeScene_ = nullptr;
    std::vector<std::pair<std::string, LoadMode>> pendingLoads_;
    std::function<bool()> loadGate_;
    Event<Scene&, LoadMode> sceneLoaded_;
    Event<bool> appPaused_;
    Event<const Screen&> screenChanged_;

    std::vector<Ref<SceneObject>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<Component*> scratch_;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t liveVersion_ = 0;
    std::vector<Component*> live_;
    // Live components that had not started when the list was made.
    std::vector<Component*> unstarted_;
    // Live components with a frame hook of their own (as far as their first frame showed).
    std::vector<Component*> updaters_;
    std::vector<Component*> running_;
    bool shuttingDown_ = false;
    int walkDepth_ = 0;  // frames, loads, shutdown and broadcasts under way
};

}  // namespace eng
