#pragma once

#include <memory>

#include "engine/core/engine.h"
#include "game/services/native_bridge.h"

namespace st {

/// Owns the plug-in bridge and delivers its callbacks on the main loop: those that arrived by the late
/// frame of one frame are handed out in the input phase of the next, before the frame hooks, to every
/// `NativeMessageReceiver` on the target object. Callbacks for an object that is gone or inactive are
/// logged and dropped.
class NativeModule : public eng::EngineModule {
public:
    explicit NativeModule(std::unique_ptr<NativeBridge> bridge) : bridge_(std::move(bridge)) {}

    /// The desktop plug-in, ads as `platform.adsMode` says (an unknown mode is logged; ads are watched).
    static std::shared_ptr<NativeModule> forDesktop(const eng::PlatformInfo& platform);

    NativeBridge& bridge() { return *bridge_; }
    /// The bridge of the running engine's module, or null.
    static NativeBridge* current();

    void onInput(eng::Engine& engine) override;
    void onLateFrame(eng::Engine& engine) override;

private:
    std::unique_ptr<NativeBridge> bridge_;
};

}  // namespace st
