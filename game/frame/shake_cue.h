#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace st {

/// A short side-to-side shake of its object, the cue for "not enough coins" (a price, a coin plate).
/// Presentation only: the object ends where it started.
class ShakeCue : public eng::Component {
public:
    static constexpr float kSeconds = 0.36f;
    /// The widest swing, in units either side.
    static constexpr float kAmplitude = 12;
    /// Swings per second.
    static constexpr float kRate = 14;

    static void reflect(eng::FieldBinder<ShakeCue>&) {}

    /// Starts a shake; during one it starts again from the place the object rests at.
    void Play();
    /// The cue of `target`, added the first time; null with no target.
    static ShakeCue* On(eng::SceneObject* target);

    bool isPlaying() const { return time_ >= 0; }

    /// Moves the object for the running shake, on unscaled time (menus may be paused).
    void onUpdate() override;

private:
    eng::Vec3 rest_;
    float time_ = -1;
};

}  // namespace st
