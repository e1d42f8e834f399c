/*
 * Loads scenes by name, either queued for the end of the frame or at once when no walk is running.
 * Both ways end in performLoad(), which builds the scene aside, swaps or appends it, runs the
 * created hooks and then raises sceneLoaded_. Only names in the build list are accepted.
 */
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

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

// An empty result means the scene was loaded or merely queued; otherwise the result is the error
// text.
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
    // A start-up scene made with index -1, as shutdown() does, is left out.
    for (const auto& s : scenes_)
        if (s->buildIndex_ >= 0) out.push_back(s.get());
    return out;
}

std::string Engine::performLoad(const std::string& name, LoadMode mode) {
    // Hooks run by this load count as inside a walk, so a loadSceneNow() from one of them queues
    // instead of nesting a second load.
    WalkScope walk(walkDepth_);
    auto scene = std::make_unique<Scene>(name, buildIndexOf(name));
    if (sceneBuilder_) {
        // The builder runs before scenes_ is touched, so on an error the current scenes stay as
        // they were.
        std::string err = sceneBuilder_(*this, *scene);
        if (!err.empty()) {
            Log::error("Scene '" + name + "' failed to load: " + err);
            return err;  // the half-built scene goes; no hook of it has run
        }
    }
    Scene* raw = scene.get();
    // Taken before the roots move out of the scene; the handles follow the objects, and one that
    // is freed meanwhile is skipped below.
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
        // An additive load leaves the current active scene in place, so new parentless objects
        // keep landing there.
        if (!activeScene_) activeScene_ = raw;
    }
    structureChanged();
    // The prototype mark is cleared through every built tree before the first created hook runs,
    // so no hook meets a half-cleared tree.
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

// Takes ownership of the scenes and runs the destroyed hooks of all their roots before freeing
// any, so a hook can still reach objects in the other scenes being unloaded.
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

}  // namespace eng
