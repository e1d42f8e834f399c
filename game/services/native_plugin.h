#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "game/services/native_bridge.h"

namespace st {

/// Base of the game's plug-in bridge components. Only the common one names a plug-in and so creates
/// the Java object; the others pass an empty name and call through that same object.
class NativePlugin : public eng::Component {
public:
    /// With a name: creates the object of class "<application identifier>.<name>".
    void Init(const std::string& pluginName);
    /// The running engine's bridge, or null.
    static NativeBridge* Bridge();
    /// A new bridge component P on `owner`, initialised; null when the game runs without a plug-in
    /// bridge, as there is nothing to talk to then.
    template <class P>
    static P* AddTo(eng::SceneObject& owner) {
        if (!Bridge()) return nullptr;
        P* plugin = owner.addComponent<P>();
        plugin->Init();
        return plugin;
    }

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
