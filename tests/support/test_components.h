/*
 * Provides a component that logs its lifecycle hooks in one journal shared by all its instances,
 * so a test can compare the order of calls across objects. Entries outlive the components that
 * wrote them, so a test that expects exact contents must clear the journal first.
 * registerTestTypes makes the type available to a registry by name.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace eng::test {

/// Writes "<label>.<hook>" into a shared journal for every hook the engine calls.
class Recorder : public Component {
public:
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    std::string label = "r";
    int updates = 0;
    Ref<SceneObject> other;
    Ref<Recorder> peer;
    std::vector<int> numbers;

    // `updates` is left out of the bound fields: it is a running count, not loadable data.
    static void reflect(FieldBinder<Recorder>& f) {
        f.field("label", &Recorder::label)
            .field("other", &Recorder::other)
            .field("peer", &Recorder::peer)
            .field("numbers", &Recorder::numbers);
    }

    void onCreated() override { note("created"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        updates++;
        // Just the first update is logged, so the journal does not grow with the frame count;
        // `updates` keeps the full number.
        if (updates == 1) note("update");
    }
    void onAppPause(bool paused) override { note(paused ? "pause(true)" : "pause(false)"); }
    void onAppQuit() override { note("quit"); }
    void onDestroyed() override { note("destroyed"); }

private:
    void note(const char* hook) { journal().push_back(label + "." + hook); }
};

inline void registerTestTypes(ComponentRegistry& registry) { registry.add<Recorder>("Recorder"); }

}  // namespace eng::test
