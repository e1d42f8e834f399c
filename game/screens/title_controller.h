#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace st {

/// The title screen: moves the unlocks of an older version over once per installation, keeps the
/// coin total and the affordable-draw badge up to date, and captures the screen for the title's
/// share button.
class TitleController : public eng::Component {
public:
    /// The coins owned.
    eng::Ref<eng::Label> _coinQuantity;
    /// Opaque while one capsule draw is affordable, else transparent.
    eng::Ref<eng::Sprite> _canGetBallSprite;
    /// The coin count shown last.
    std::int32_t _oldCoin = 0;

    static void reflect(eng::FieldBinder<TitleController>& f) {
        f.field("_coinQuantity", &TitleController::_coinQuantity)
            .field("_canGetBallSprite", &TitleController::_canGetBallSprite)
            .field("_oldCoin", &TitleController::_oldCoin);
    }

    void onStart() override;
    void onUpdate() override;

    /// Once per installation: a player who owns skin 2, 3 or 4 gets the character that now comes with
    /// it in place of the one that used to, also where the old one was in use.
    static void MigrateUnlocks();

private:
    void ShowCoins(std::int32_t coins);
    void CaptureScreen();

    // The frame whose picture is captured; -1 when the capture is done.
    std::int64_t _captureAfterFrame = -1;
};

}  // namespace st
