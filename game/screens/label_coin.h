#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The player's coin total on a menu screen, read again every 0.3 seconds of game time, so a change
/// made elsewhere on the screen (a draw, a purchase) shows without a notification.
class LabelCoin : public eng::Component {
public:
    static constexpr float kRefreshSeconds = 0.3f;

    float _timeCount = 0;

    static void reflect(eng::FieldBinder<LabelCoin>& f) { f.field("_timeCount", &LabelCoin::_timeCount); }

    void onStart() override;
    void onUpdate() override;

private:
    void Refresh();
};

}  // namespace st
