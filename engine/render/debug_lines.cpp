/*
 * Keeps coloured world-space lines until their end on the unscaled clock and strokes them through
 * SDL. Adding a line stamps its end time, and the animate step erases those past it. A draw call
 * takes one of the two depth kinds, maps both ends to pixels and clips them to the screen.
 */
#include "engine/render/debug_lines.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/draw_context.h"

namespace eng {
namespace {

// Cuts the segment a-b to the rectangle [x0, x1] x [y0, y1] (Liang-Barsky); false when nothing of it
// is inside. A line a million units long ends up a few hundred pixels for SDL.
bool clipSegment(Vec2& a, Vec2& b, float x0, float y0, float x1, float y1) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    float t0 = 0, t1 = 1;
    // Along the line, t is inside an edge while t * p <= q. With x from -100 to 300 against [0,
    // 200], the left edge gives t0 = -100 / -400 = 0.25 and the right t1 = 300 / 400 = 0.75, so x
    // runs from 0 to 200.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; i++) {
        // Parallel to this edge: there is no crossing to divide for, and a negative q puts the
        // whole line outside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Vec2 start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void DebugLines::add(Vec2 from, Vec2 to, Color color, float seconds, bool depthTest) {
    if (!finite(from) || !finite(to)) {
        Log::warning("DebugLines: a line to a point at infinity was dropped");
        return;
    }
    // An infinite or NaN end time would never compare less than now, so the line would never be
    // erased; such a duration counts as 0.
    const double lasting = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    lines_.push_back({from, to, color, engine_.time().unscaledTime() + lasting, depthTest});
}

void DebugLines::onAnimate(Engine& engine) {
    if (lines_.empty()) return;
    const double now = engine.time().unscaledTime();
    std::erase_if(lines_, [now](const Line& l) { return l.until < now; });
}

void DebugLines::draw(DrawContext& ctx, bool depthTested) const {
    if (lines_.empty()) return;
    SDL_Renderer* renderer = ctx.renderer();
    // The blend mode belongs to the renderer, so it is put back after the loop.
    SDL_BlendMode before = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &before);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    const Screen& screen = engine_.screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    for (const Line& line : lines_) {
        if (line.depthTest != depthTested) continue;
        Vec2 a = ctx.worldToScreen(line.from), b = ctx.worldToScreen(line.to);
        if (!clipSegment(a, b, -1, -1, w + 1, h + 1)) continue;
        SDL_SetRenderDrawColor(renderer, channelByte(line.color.r), channelByte(line.color.g),
                               channelByte(line.color.b), channelByte(line.color.a));
        SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
    }
    SDL_SetRenderDrawBlendMode(renderer, before);
}

}  // namespace eng
