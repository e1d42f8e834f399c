/*
 * Packs rectangles into one fixed bin by tracking the free space as a list of rectangles that may
 * overlap. packMaxRects puts each input at the top left corner of the chosen free rectangle, then
 * splitFree cuts that space out of every free rectangle it touches. The caller's vector keeps its
 * order; only x and y change, and a rectangle without room is skipped while the rest are still
 * tried.
 */
#include "tools/baker/packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace bake {

namespace {

struct Free {
    int x, y, w, h;
    bool contains(const Free& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
};

void splitFree(std::vector<Free>& free, const Free& used) {
    std::vector<Free> out;
    for (const Free& f : free) {
        if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
            out.push_back(f);
            continue;
        }
        // The leftovers keep the full height or width, so they overlap. Using 30 x 20 at the
        // corner of 100 x 100 leaves 70 x 100 on the right and 100 x 80 below.
        if (used.x > f.x) out.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w)
            out.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) out.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h)
            out.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // Drop free rectangles that another one contains.
    std::vector<Free> pruned;
    for (size_t i = 0; i < out.size(); ++i) {
        bool inside = false;
        // Of two identical rectangles the earlier one stays; without the index test they would
        // remove each other and the space would be lost.
        for (size_t j = 0; j < out.size() && !inside; ++j)
            if (i != j && out[j].contains(out[i]) && (!out[i].contains(out[j]) || j < i)) inside = true;
        if (!inside) pruned.push_back(out[i]);
    }
    free.swap(pruned);
}

}  // namespace

bool packMaxRects(std::vector<PackRect>& rects, int binW, int binH) {
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Longest side first, then larger area. The stable sort keeps ties in input order, so the same
    // input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ma = std::max(rects[a].w, rects[a].h), mb = std::max(rects[b].w, rects[b].h);
        return ma != mb ? ma > mb : rects[a].w * rects[a].h > rects[b].w * rects[b].h;
    });
    std::vector<Free> free{{0, 0, binW, binH}};
    bool all = true;
    for (size_t idx : order) {
        PackRect& r = rects[idx];
        int bestShort = INT_MAX, bestLong = INT_MAX, bestY = INT_MAX;
        const Free* best = nullptr;
        for (const Free& f : free) {
            if (r.w > f.w || r.h > f.h) continue;
            int shortSide = std::min(f.w - r.w, f.h - r.h), longSide = std::max(f.w - r.w, f.h - r.h);
            // Prefer low spots first so the atlas can be cut to the height it uses.
            if (f.y < bestY || (f.y == bestY &&
                                (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)))) {
                best = &f;
                bestY = f.y;
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (!best) {
            all = false;
            continue;
        }
        r.x = best->x;
        r.y = best->y;
        splitFree(free, {r.x, r.y, r.w, r.h});
    }
    return all;
}

}  // namespace bake
