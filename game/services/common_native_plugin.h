#pragma once

#include <string>

#include "game/services/native_plugin.h"

namespace st {

/// The bridge that owns the one plug-in object; the other bridges call through it.
class CommonNativePlugin : public NativePlugin {
public:
    static constexpr const char* ANDROID_CLASS_NAME = "CommonPlugin";

    /// Creates the plug-in object of class "<application identifier>.CommonPlugin".
    void Init() { NativePlugin::Init(ANDROID_CLASS_NAME); }
    /// The created object, or null when it could not be made.
    NativeBridge* AndroidPlugin() const { return _createdObject; }

    void ReportToFlurry(const std::string& key) { Call("reportToFlurry", {NativeArg(key)}); }
    void ShowReviewPopUp() { Call("showReviewPopup"); }
    void ShowCommonWebJPN() { Call("showCommonWebJPN"); }
    void ShowCommonWebUSA() { Call("showCommonWebUSA"); }

protected:
    NativeBridge* PluginObject() const override { return _createdObject; }
};

}  // namespace st
