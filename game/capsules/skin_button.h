#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// One skin cell: an owned skin is chosen with a tap; one not owned shows its price and, with
/// enough coins, a tap offers it. Children by name: "PlayerFrame", "SelectedIcon", "Price",
/// "NotiSkin".
class SkinButton : public eng::Component {
public:
    /// The skin of the cell; 0 makes it inert.
    std::int32_t _ballFrameIndex = 0;

    static void reflect(eng::FieldBinder<SkinButton>& f) {
        f.field("_ballFrameIndex", &SkinButton::_ballFrameIndex);
    }

    void onStart() override;
    void onUpdate() override;
    void onClick() override { OnBallFrameClick(); }
    void OnBallFrameClick();

private:
    void ShowAppearance();
};

}  // namespace st
