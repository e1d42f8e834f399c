#pragma once

#include "engine/core/component.h"

namespace st {

/// The break effect left by a broken block ("Prefab/Broken"): a Sprite showing
/// "main_block_effect_1" to "_4" for 0.1 s each; then it destroys its own object.
class Broken : public eng::Component {
public:
    /// Shows the first picture.
    void onStart() override;
    /// Counts scaled time and moves on one picture each time 0.1 s have passed, never more
    /// than one picture in a frame.
    void onUpdate() override;

    /// The next picture; after the fourth, destroys the effect's object.
    void ChangeFrame();

    int animFrame() const { return _animFrame; }
    float animTime() const { return _animTime; }

    void describe(nlohmann::json& out) const override;

    static constexpr int kFrameCount = 4;
    static constexpr float kFrameSeconds = 0.1f;

private:
    int _animFrame = 0;
    float _animTime = 0;
};

}  // namespace st
