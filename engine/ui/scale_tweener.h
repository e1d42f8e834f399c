/*
 * Supplies the step the base tweener leaves open: turning eased progress into a local scale
 * between two reflected ends.
 */
#pragma once

#include "engine/ui/tweener.h"

namespace eng {

/// Scales its object (local scale).
class ScaleTweener : public Tweener {
public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

    static void reflect(FieldBinder<ScaleTweener>& f) {
        reflectTweener(f);
        f.field("from", &ScaleTweener::from).field("to", &ScaleTweener::to);
    }

protected:
    void apply(float t) override;
};

}  // namespace eng
