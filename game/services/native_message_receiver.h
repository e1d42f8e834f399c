#pragma once

#include <string>

namespace st {

/// A component that takes the plug-in's callbacks addressed to its object.
class NativeMessageReceiver {
public:
    virtual ~NativeMessageReceiver() = default;
    /// True when this component knows `method`; `argument` is empty when the plug-in sent none.
    virtual bool receiveNativeMessage(const std::string& method, const std::string& argument) = 0;
};

}  // namespace st
