/*
 * Bends linear progress into eased progress, with one formula per curve and both ends settled
 * before a curve is chosen.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace eng {

namespace {

// Four pieces of one parabola that meet at 1. The second has its low point of 0.75 at t = 1.5 /
// 2.75; at its edges, 0.5 / 2.75 away, the square term adds 0.25.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

// The start test is negated so that a NaN also gives 0.
float applyEase(Ease ease, float t) {
    // Both ends are returned exactly so a finished tween lands on its end value without drift.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::OutBack: {
            constexpr float overshoot = 1.70158f;
            // u runs from -1 to 0. At t = 0.5 the result is 1 - 0.338 + 0.425, about 1.09, which
            // then settles back to 1.
            float u = t - 1.0f;
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
        case Ease::OutBounce: return outBounce(t);
    }
    return t;
}

}  // namespace eng
