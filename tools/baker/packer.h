#pragma once

#include <vector>

namespace bake {

struct PackRect {
    int w = 0, h = 0;  // including padding
    int x = -1, y = -1;
};

/// Places every rectangle into a bin of binW x binH with the maximal-rectangles method (best short
/// side fit), largest first. False when something does not fit; placed ones keep their spots.
bool packMaxRects(std::vector<PackRect>& rects, int binW, int binH);

}  // namespace bake
