#include "engine/core/engine.h"

#include <algorithm>

namespace eng {
namespace {
// Live engines in construction order; engines may end in any order.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}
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

}  // namespace eng
