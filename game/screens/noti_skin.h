#pragma once

#include "engine/core/component.h"

namespace st {

/// The badge on the skin entry: shown while the coins pay for a skin and one of skins 2 to 4 is
/// still locked.
class NotiSkin : public eng::Component {
public:
    /// The price of one skin.
    static constexpr int kSkinPrice = 200;

    void onUpdate() override;
};

}  // namespace st
