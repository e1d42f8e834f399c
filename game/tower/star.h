#pragma once

#include "engine/core/component.h"

namespace eng {
class AlphaTweener;
}

namespace st {

/// The night's star field ("Prefab/Star"): a Sprite of "main_back_star_{n}", n cycling 1, 2, 3,
/// and an AlphaTweener on the same object whose forward play dims the field (its from, to and
/// duration are the prefab's). Every 5 s of play the field dims, and 2.5 s later it takes the
/// next picture and brightens again.
class Star : public eng::Component {
public:
    /// Shows the first picture, number 2.
    void onStart() override;
    /// Counts scaled time; every 5 s plays the alpha tween forwards and changes the picture
    /// 2.5 s later.
    void onUpdate() override;

    /// The next picture ("main_back_star_{n}", after 3 comes 1), with the alpha tween played
    /// backwards.
    void ChangeFrame();

    int animFrame() const { return _animFrame; }
    float animTime() const { return _animTime; }

    void describe(nlohmann::json& out) const override;

    /// Seconds between two pictures, and from the dimming to the change.
    static constexpr float kCycleSeconds = 5;
    static constexpr float kChangeDelaySeconds = 2.5f;

private:
    eng::AlphaTweener* alphaTween();

    int _animFrame = 0;
    float _animTime = 0;
    bool reportedNoTween_ = false;
};

}  // namespace st
