/*
 * Numbers the layers that LayerMaskNo shifts 1 by, so with a 32-bit int they must stay within 0 to
 * 30.
 */
#pragma once

namespace st {

/// Render layers.
struct LayerNo {
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    static constexpr int BACK = 8;
    static constexpr int EFFECT = 9;
    static constexpr int GAME = 10;
};

}  // namespace st
