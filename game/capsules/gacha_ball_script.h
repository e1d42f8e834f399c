#pragma once

#include "engine/core/component.h"

namespace st {

/// The decorative capsules inside the machine's glass: every descendant sprite named "GachaBody"
/// starts at a random tilt and wobbles when the space key is pressed.
class GachaBallScript : public eng::Component {
public:
    static constexpr const char* BALL_NAME = "GachaBody";

    void onStart() override;
    void onUpdate() override;

    /// Wobbles every capsule once: to a, to b (both in -10..10 degrees), back to where it was.
    void Wobble();
};

}  // namespace st
