#pragma once

#include <array>

#include "engine/core/math.h"

namespace eng {

/// A point of a quad on screen (pixels, origin top left) and the texture position it shows
/// (texels, origin top left).
struct ClipVertex {
    Vec2 at;
    Vec2 texel;
};

/// A convex polygon of at most eight corners: what is left of a quad after cutting it to a
/// rectangle. Empty (count 0) when nothing of the quad lies inside.
struct ClippedPolygon {
    std::array<ClipVertex, 8> vertices{};
    int count = 0;
};

/// A rectangle on screen showing a rectangle of texels; `flipX` / `flipY` mirror the texels in it.
struct ClipRect {
    float x = 0, y = 0, w = 0, h = 0;    // pixels
    int sx = 0, sy = 0, sw = 0, sh = 0;  // texels
    bool flipX = false, flipY = false;
};

/// An unrotated quad cut into at most nine copies that together show what lies inside the target.
struct ClippedRects {
    std::array<ClipRect, 9> rects{};
    int count = 0;
};

/// The part of the convex quad `quad` inside [0, width] x [0, height], the texel positions carried
/// along (the mapping is affine, so they interpolate linearly).
ClippedPolygon clipToTarget(const std::array<ClipVertex, 4>& quad, float width, float height);

/// Cuts an unrotated quad to what shows inside [0, width] x [0, height], in whole texels, so each
/// texel lands on the pixels it covered before: the texels inside, each as a whole, and where a
/// texel reaches more than `slack` pixels past an edge, that row or column of texels alone, cut at
/// the edge (one texel shows one colour across). The copies of a cut axis have whole-pixel edges,
/// each shared with its neighbour. No copy reaches past the target by more than `slack`. Empty
/// when nothing shows.
ClippedRects clipUpright(const ClipRect& rect, float width, float height, float slack);

}  // namespace eng
