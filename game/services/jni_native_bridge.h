#pragma once

#include <memory>

#include "engine/android/java_object.h"
#include "game/services/native_bridge.h"

namespace st {

/// The bridge to the plug-in's Java class through JNI. Its callbacks come back through the class's
/// `static native void sendMessage(String target, String method, String argument)`, bound when the
/// object is created; they may arrive on any Java thread and are queued.
class JniNativeBridge : public NativeBridge {
public:
    static constexpr const char* kMessageMethod = "sendMessage";

    JniNativeBridge() = default;
    ~JniNativeBridge() override;

    bool createPlugin(const std::string& className) override;
    bool hasPlugin() const override { return object_ != nullptr; }
    void call(const std::string& method, const std::vector<NativeArg>& args) override;
    bool callStatic(const std::string& method) override;

private:
    std::unique_ptr<eng::JavaObject> object_;
};

}  // namespace st
