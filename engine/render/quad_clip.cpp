#include "engine/render/quad_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

ClipVertex between(const ClipVertex& a, const ClipVertex& b, float t) {
    return {{lerp(a.at.x, b.at.x, t), lerp(a.at.y, b.at.y, t)},
            {lerp(a.texel.x, b.texel.x, t), lerp(a.texel.y, b.texel.y, t)}};
}

// One step of Sutherland-Hodgman: keeps the side of the line `axis` = `bound` where the
// coordinate is at most the bound (`below`) or at least it. Points made on the line lie on it
// exactly: the software renderer truncates positions, and W - 0.0001 would lose the last column.
void cut(ClippedPolygon& poly, int axis, float bound, bool below) {
    auto distance = [&](const ClipVertex& v) {
        float c = axis == 0 ? v.at.x : v.at.y;
        return below ? bound - c : c - bound;
    };
    ClippedPolygon out;
    for (int i = 0; i < poly.count; i++) {
        const ClipVertex& a = poly.vertices[i];
        const ClipVertex& b = poly.vertices[(i + 1) % poly.count];
        float da = distance(a), db = distance(b);
        // A parallelogram cut four times has at most eight corners; rounding cannot add more.
        const int room = static_cast<int>(out.vertices.size());
        if (da >= 0 && out.count < room) out.vertices[out.count++] = a;
        if ((da >= 0) != (db >= 0) && out.count < room) {
            ClipVertex v = between(a, b, da / (da - db));
            (axis == 0 ? v.at.x : v.at.y) = bound;
            out.vertices[out.count++] = v;
        }
    }
    poly = out;
}

// One axis of an upright quad: where a run of texels lands on screen.
struct Span {
    float at = 0, len = 0;  // pixels
    int s = 0, n = 0;       // texels
};

// The span [at, at + len] shows texels [s, s + n], reversed when flipped: the whole texels that
// show inside [0, limit], split off at an end whose texel reaches past it by more than `slack`.
int splitAxis(float at, float len, int s, int n, bool flip, float limit, float slack,
              std::array<Span, 3>& out) {
    if (!(len > 0) || n <= 0 || !std::isfinite(at) || !std::isfinite(len)) return 0;
    const double a = at, l = len, perTexel = l / n;
    if (a >= limit || a + l <= 0) return 0;
    // Texels counted from the left on screen: j = 0 .. n-1.
    int j0 = std::clamp(static_cast<int>(std::floor(-a / perTexel + 1e-6)), 0, n - 1);
    int j1 = std::clamp(static_cast<int>(std::ceil((limit - a) / perTexel - 1e-6)), j0 + 1, n);
    auto texel = [&](int j, int count) { return flip ? s + n - j - count : s + j; };
    auto left = [&](int j) { return a + j * perTexel; };
    int count = 0;
    bool cutLeft = left(j0)<-slack, cutRight = left(j1)> limit + slack;
    if (cutLeft && cutRight && j1 - j0 == 1) {
        out[count++] = {0, limit, texel(j0, 1), 1};
        return count;
    }
    if (cutLeft) {
        out[count++] = {0, static_cast<float>(left(j0 + 1)), texel(j0, 1), 1};
        j0++;
    }
    int last = j1;
    if (cutRight) j1--;
    if (j1 > j0)
        out[count++] = {static_cast<float>(left(j0)), static_cast<float>((j1 - j0) * perTexel),
                        texel(j0, j1 - j0), j1 - j0};
    if (cutRight) {
        float from = static_cast<float>(left(last - 1));
        out[count++] = {from, limit - from, texel(last - 1, 1), 1};
    }
    // The software renderer truncates a copy's corner and its size apart, so copies that meet at
    // 1090.25 leave a row bare between them: a cut copy gets whole-pixel edges, shared by its neighbours.
    if (cutLeft || cutRight)
        for (int i = 0; i < count; i++) {
            const float from = std::round(out[i].at), to = std::round(out[i].at + out[i].len);
            out[i].at = from;
            out[i].len = to - from;
        }
    return count;
}

}  // namespace

ClippedPolygon clipToTarget(const std::array<ClipVertex, 4>& quad, float width, float height) {
    ClippedPolygon poly;
    for (const ClipVertex& v : quad) {
        if (!std::isfinite(v.at.x) || !std::isfinite(v.at.y)) return {};
        poly.vertices[poly.count++] = v;
    }
    cut(poly, 0, 0, false);
    cut(poly, 0, width, true);
    cut(poly, 1, 0, false);
    cut(poly, 1, height, true);
    if (poly.count < 3) return {};
    return poly;
}

ClippedRects clipUpright(const ClipRect& r, float width, float height, float slack) {
    ClippedRects out;
    std::array<Span, 3> xs, ys;
    int nx = splitAxis(r.x, r.w, r.sx, r.sw, r.flipX, width, slack, xs);
    int ny = splitAxis(r.y, r.h, r.sy, r.sh, r.flipY, height, slack, ys);
    for (int j = 0; j < ny; j++)
        for (int i = 0; i < nx; i++)
            out.rects[out.count++] = {xs[i].at, ys[j].at, xs[i].len, ys[j].len, xs[i].s,
                                      ys[j].s,  xs[i].n,  ys[j].n,   r.flipX,   r.flipY};
    return out;
}

}  // namespace eng
