#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "native/native_bridge.h"

namespace st {

/// Base of the game's plug-in bridge components. Only the common one names a plug-in and so creates
/// the Java object; the others pass an empty name and call through the same object.
class NativePlugin : public eng::Component {
public:
    /// With a name: creates the object of class "<application identifier>.<name>".
    void Init(const std::string& pluginName);
    /// The running engine's bridge, or null (logged by the callers that need it).
    static NativeBridge* Bridge();

protected:
    void Call(const std::string& method, const std::vector<NativeArg>& args = {});
    bool CallStatic(const std::string& method);
};

}  // namespace st
