#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace st {

/// Centres a coin count and its icon together on their plate. It sits on the count's object (a
/// Label, a child `_plate` and the icon `_icon` somewhere below it, which `IngameCoinLabel` may move
/// as the count grows): each frame it moves the count's object sideways so that the span from the
/// icon's left edge to the text's right edge is centred where the plate was authored, and moves the
/// plate back by as much, so the plate itself stays put.
class CoinPlateCentre : public eng::Component {
public:
    eng::Ref<eng::SceneObject> _plate;
    eng::Ref<eng::SceneObject> _icon;

    static void reflect(eng::FieldBinder<CoinPlateCentre>& f) {
        f.field("_plate", &CoinPlateCentre::_plate).field("_icon", &CoinPlateCentre::_icon);
    }

    void onStart() override;
    void onUpdate() override;

private:
    bool started_ = false;
    float plateX_ = 0;  // the plate's centre as authored, in the parent's units
};

}  // namespace st
