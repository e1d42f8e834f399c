/*
 * Drives one frame from the clock to the timings: start hooks, input, fixed steps, update hooks,
 * delayed calls, late work and rendering, then deferred destruction and queued scene loads. The
 * hook passes use lists cached from one walk of the active objects and rebuilt when
 * structureVersion_ has moved. Pause and quit broadcasts collect their own list instead.
 */
#include <algorithm>
#include <chrono>

#include "engine/core/engine.h"

namespace eng {

void Engine::collectActive(std::vector<Component*>& out) const {
    out.clear();
    forEachActiveObject([&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->enabled_ && c->created_ && !c->destroyPending_) out.push_back(c.get());
        return true;
    });
}

// The three lists are refilled together under one version, so a frame without structural changes
// costs one comparison here.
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
    // Iterates a copy, because a hook that leads back to liveComponents() can refill unstarted_
    // during the loop.
    running_ = unstarted_;
    for (Component* c : running_)
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        }
    // Components skipped as inactive stay listed for a later frame.
    std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Engine::runUpdateHooks() {
    liveComponents();
    // A component created during the start pass can already be listed here, but its started_ is
    // still false, so its first update waits for the next frame.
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
    // The first frame has no predecessor, so its interval is 0 rather than the time since the
    // clock's epoch.
    const double interval = lastFrameStart_ == Clock::time_point{} ? 0.0 : seconds(began - lastFrameStart_);
    lastFrameStart_ = began;

    // Keeps walkDepth_ above zero for the whole frame, which makes loadSceneNow() queue its load
    // when a hook calls it.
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
    // While the gate answers false, the loads stay queued and are tried again next frame.
    if (pendingLoads_.empty() || (loadGate_ && !loadGate_())) return;
    // Taken out first, so a load requested by a hook during performLoad() waits for the next frame
    // instead of growing the list being iterated.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& [name, mode] : loads) performLoad(name, mode);
    processDestruction();  // anything a load's hooks destroyed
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

}  // namespace eng
