#include "game/services/native_plugin.h"

#include "engine/core/log.h"
#include "game/data/settings/project_setting.h"
#include "game/services/common_native_manager.h"
#include "game/services/native_module.h"

namespace st {

NativeBridge* NativePlugin::Bridge() { return NativeModule::current(); }

void NativePlugin::Init(const std::string& pluginName) {
    if (pluginName.empty()) return;
    std::string className = ProjectSetting::Entity().applicationIdentifier + "." + pluginName;
    eng::Log::info("ネイティブプラグイン名 : " + className);
    NativeBridge* bridge = Bridge();
    if (!bridge) {
        eng::Log::error("no native bridge: " + className + " not created");
        return;
    }
    if (bridge->createPlugin(className)) _createdObject = bridge;
}

NativeBridge* NativePlugin::PluginObject() const {
    CommonNativeManager* common = CommonNativeManager::Instance();
    return common ? common->CommonAndroidPlugin() : nullptr;
}

void NativePlugin::Call(const std::string& method, const std::vector<NativeArg>& args) {
    if (NativeBridge* plugin = PluginObject()) {
        plugin->call(method, args);
    } else {
        eng::Log::error("no native plug-in object: " + method + " not sent");
    }
}

bool NativePlugin::CallStatic(const std::string& method) {
    if (NativeBridge* plugin = PluginObject()) return plugin->callStatic(method);
    eng::Log::error("no native plug-in object: " + method + " not sent");
    return false;
}

}  // namespace st
