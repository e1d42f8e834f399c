#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "native/native_bridge.h"

namespace st {

/// Base of the game's plug-in bridge components. Only the common one names a plug-in and so creates
/// the Java object; the others pass an empty name and call through that same object.
class NativePlugin : public eng::Component {
public:
    /// With a name: creates the object of class "<application identifier>.<name>".
    void Init(const std::string& pluginName);
    /// The running engine's bridge, or null.
    static NativeBridge* Bridge();

protected:
    /// Where calls go: the object held by the common native manager, or null when there is none.
    virtual NativeBridge* PluginObject() const;
    void Call(const std::string& method, const std::vector<NativeArg>& args = {});
    /// False, logged, without a plug-in object.
    bool CallStatic(const std::string& method);

    /// The object this bridge made in Init, or null.
    NativeBridge* _createdObject = nullptr;
};

}  // namespace st
