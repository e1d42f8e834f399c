#include "game/services/native_module.h"

#include "engine/core/log.h"
#include "game/services/desktop_plugin.h"
#include "game/services/native_message_receiver.h"

namespace st {

std::shared_ptr<NativeModule> NativeModule::forDesktop(const eng::PlatformInfo& platform) {
    auto mode = DesktopPlugin::adModeOf(platform.adsMode);
    if (!mode) eng::Log::error("unknown ads mode '" + platform.adsMode + "'; ads are watched");
    return std::make_shared<NativeModule>(
        std::make_unique<DesktopPlugin>(mode.value_or(DesktopPlugin::AdMode::Watch)));
}

NativeBridge* NativeModule::current() {
    eng::Engine* engine = eng::Engine::current();
    NativeModule* module = engine ? engine->module<NativeModule>() : nullptr;
    return module ? &module->bridge() : nullptr;
}

void NativeModule::onInput(eng::Engine& engine) {
    for (const NativeCallback& c : bridge_->callbacks().takeDue()) {
        eng::SceneObject* target = engine.find(c.target);
        if (!target || target->isDestroyPending() || !target->activeInHierarchy()) {
            eng::Log::warning("native callback " + c.method + ": no active object '" + c.target +
                              "'; dropped");
            continue;
        }
        bool handled = false;
        for (NativeMessageReceiver* r : target->getComponents<NativeMessageReceiver>())
            handled = r->receiveNativeMessage(c.method, c.argument) || handled;
        if (!handled)
            eng::Log::warning("native callback " + c.method + ": nothing on '" + c.target + "' takes it");
    }
}

void NativeModule::onLateFrame(eng::Engine& engine) {
    bridge_->update(engine.time().unscaledDeltaTime());
    bridge_->callbacks().markDue();
}

}  // namespace st
