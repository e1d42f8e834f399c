/*
 * Derives one single-bit mask from each layer number in LayerNo at compile time, so a renumbered
 * layer takes its mask along.
 */
#pragma once

#include "game/data/constants/layer_no.h"

namespace st {

/// Layer masks: 2 to the power of the layer number.
struct LayerMaskNo {
    static constexpr int DEFAULT = 1 << LayerNo::DEFAULT;
    static constexpr int TRANSPARENT_FX = 1 << LayerNo::TRANSPARENT_FX;
    static constexpr int IGNORE_RAYCAST = 1 << LayerNo::IGNORE_RAYCAST;
    static constexpr int WATER = 1 << LayerNo::WATER;
    static constexpr int UI = 1 << LayerNo::UI;
    static constexpr int BACK = 1 << LayerNo::BACK;
    static constexpr int EFFECT = 1 << LayerNo::EFFECT;
    // Layer 10 gives 1 << 10 = 1024.
    static constexpr int GAME = 1 << LayerNo::GAME;
};

}  // namespace st
