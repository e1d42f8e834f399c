#pragma once

namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack,
    OutBounce
};

/// Maps progress t in [0, 1] to eased progress (OutBack overshoots above 1).
float applyEase(Ease ease, float t);

}  // namespace eng
