#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "game/frame/component_with_init.h"

namespace st {

/// At most one live instance of T, found on first use and initialised once. T derives from
/// SingletonComponent<T> and names itself in `static constexpr const char* kClassName` for the logs.
///
/// The instance is held weakly: once its object is destroyed (its scene left) the next read searches
/// again and a new instance gets its own Init. A missing instance is never cached.
template <class T>
class SingletonComponent : public ComponentWithInit {
public:
    /// The first active T of the loaded scenes (then the persistent ones), or null with
    /// "<class> is nothing" logged as an error on every read that finds none.
    static T* Instance() {
        bool found = false;
        if (!_instance) {
            eng::Engine* engine = eng::Engine::current();
            _instance = engine ? engine->template findFirst<T>() : nullptr;
            found = static_cast<bool>(_instance);
        }
        if (!_instance) {
            eng::Log::error(std::string(T::kClassName) + " is nothing");
            return nullptr;
        }
        if (found) _instance->InitIfNeeded();
        return _instance.get();
    }

    /// Like Instance, but quiet when there is none (for code that also runs without one).
    static T* Existing() {
        if (!_instance) {
            eng::Engine* engine = eng::Engine::current();
            _instance = engine ? engine->template findFirst<T>() : nullptr;
            if (!_instance) return nullptr;
            _instance->InitIfNeeded();
        }
        return _instance.get();
    }
    /// The first of its class initialises here; a later one only reports itself and stays alive.
    void onCreated() override {
        const SingletonComponent* instance = Instance();
        if (instance != this) eng::Log::error(std::string(T::kClassName) + " is duplicated");
    }

private:
    static inline eng::Ref<T> _instance;
};

}  // namespace st
