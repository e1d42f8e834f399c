#pragma once

#include "engine/core/component.h"

namespace st {

/// Shows or hides the badge that sits on `self`'s object: its drawables and its children. The
/// object itself stays active so that the badge keeps checking every frame.
void ShowBadge(eng::Component& self, bool visible);

/// The badge on the capsule-machine entry: shown while the coins pay for a draw.
class NotiGacha : public eng::Component {
public:
    /// The price of one capsule draw.
    static constexpr int GACHA_CONDITION_COIN = 50;

    void onUpdate() override;
};

}  // namespace st
