#include "game/services/jni_native_bridge.h"

#include "engine/core/log.h"

namespace st {

JniNativeBridge::~JniNativeBridge() {
    if (object_) eng::setJavaMessageSink(nullptr);
}

bool JniNativeBridge::createPlugin(const std::string& className) {
    if (object_) {
        eng::Log::error("native plug-in " + object_->className() + " exists already; " + className +
                        " not made");
        return false;
    }
    object_ = eng::JavaObject::create(className);
    if (!object_) return false;
    eng::setJavaMessageSink(
        [queue = &callbacks()](std::string target, std::string method, std::string argument) {
            queue->post({std::move(target), std::move(method), std::move(argument)});
        });
    object_->bindMessages(kMessageMethod);
    return true;
}

void JniNativeBridge::call(const std::string& method, const std::vector<NativeArg>& args) {
    if (!object_) {
        eng::Log::error("no native plug-in object: " + method + " not sent");
        return;
    }
    object_->call(method, args);
}

bool JniNativeBridge::callStatic(const std::string& method) {
    if (!object_) {
        eng::Log::error("no native plug-in object: " + method + " not sent");
        return false;
    }
    return object_->callStaticBool(method).value_or(false);
}

}  // namespace st
