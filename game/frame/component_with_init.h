#pragma once

#include "engine/core/component.h"

namespace st {

/// A component with a run-once initialisation, run by InitIfNeeded (singletons run it on first use).
class ComponentWithInit : public eng::Component {
public:
    /// The run-once initialisation; nothing in the base.
    virtual void Init() {}
    /// Runs Init unless it ran already on this component; the flag is set after Init returns.
    void InitIfNeeded();
    bool IsInitialized() const { return _isInitialized; }

protected:
    bool _isInitialized = false;
};

}  // namespace st
