/*
 * Forwards the components' plug-in calls to the bridge that NativeModule holds at that moment. The
 * bridge is looked up again on each call, and without one the call is logged and dropped, with
 * CallStatic returning false.
 */
#include "native/native_plugin.h"

#include "data/settings/project_setting.h"
#include "engine/core/log.h"
#include "native/native_module.h"

namespace st {

NativeBridge* NativePlugin::Bridge() { return NativeModule::current(); }

void NativePlugin::Init(const std::string& pluginName) {
    if (pluginName.empty()) return;
    // The identifier and name are joined by a dot: "a.b" with "Plug" gives "a.b.Plug".
    std::string className = ProjectSetting::Entity().applicationIdentifier + "." + pluginName;
    eng::Log::info("ネイティブプラグイン名 : " + className);
    if (NativeBridge* bridge = Bridge()) {
        bridge->createPlugin(className);
    } else {
        eng::Log::error("no native bridge: " + className + " not created");
    }
}

void NativePlugin::Call(const std::string& method, const std::vector<NativeArg>& args) {
    if (NativeBridge* bridge = Bridge()) {
        bridge->call(method, args);
    } else {
        eng::Log::error("no native bridge: " + method + " not sent");
    }
}

bool NativePlugin::CallStatic(const std::string& method) {
    if (NativeBridge* bridge = Bridge()) return bridge->callStatic(method);
    eng::Log::error("no native bridge: " + method + " not sent");
    return false;
}

}  // namespace st
