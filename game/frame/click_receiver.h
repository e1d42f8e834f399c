#pragma once

#include "engine/core/component.h"

namespace st {

/// Passes the engine's click hook on to OnClick, so that a button may name its own click event
/// `onClick` without clashing with the hook.
class ClickReceiver : public eng::Component {
public:
    /// The reaction to a click on this object.
    virtual void OnClick() = 0;

    void onClick() final { OnClick(); }
};

}  // namespace st
