#pragma once

#include <string>
#include <vector>

#include "engine/android/java_arg.h"
#include "game/services/native_callback_queue.h"

namespace st {

/// An argument of a plug-in call: int, bool or text.
using NativeArg = eng::JavaArg;

/// The game's way into the native plug-in (the Java class on Android, a stand-in on the desktop) and
/// back. Calls run on the main thread; callbacks are posted to `callbacks()` and delivered by
/// `NativeModule` on the main loop in a later frame. Failures are logged; nothing throws.
class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    /// Creates the plug-in object of `className` ("<application identifier>.<plug-in name>");
    /// false, logged, when it cannot be made.
    virtual bool createPlugin(const std::string& className) = 0;
    virtual bool hasPlugin() const = 0;
    /// An instance method returning nothing (see kPluginMethods).
    virtual void call(const std::string& method, const std::vector<NativeArg>& args) = 0;
    /// A static method answering a boolean; false when the call fails.
    virtual bool callStatic(const std::string& method) = 0;
    /// Once a frame on the main loop, with unscaled seconds (the desktop plug-in's timers; ads run while
    /// the game is paused).
    virtual void update(float unscaledSeconds) { (void)unscaledSeconds; }

    NativeCallbackQueue& callbacks() { return callbacks_; }

private:
    NativeCallbackQueue callbacks_;
};

}  // namespace st
