/*
 * Draws rectangles, lines and textures straight through SDL in screen pixels. A canvas notes the
 * renderer's draw blend mode when built and puts it back when destroyed, also lifting any clip, so
 * it must not outlive the renderer. Shapes set the renderer's draw colour before each call, while
 * textures carry their own tint and blend mode. The token ties textures to the renderer they were
 * made for.
 */
#include "engine/render/screen_overlay.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/draw_context.h"
#include "engine/render/gpu_texture.h"

namespace eng {
namespace {

// Opaque colours are written as they are: the software renderer blends a pixel at many times the
// cost of filling it.
void setColor(SDL_Renderer* renderer, Color c) {
    SDL_SetRenderDrawBlendMode(renderer, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, channelByte(c.r), channelByte(c.g), channelByte(c.b), channelByte(c.a));
}

}  // namespace

OverlayCanvas::OverlayCanvas(SDL_Renderer* renderer, std::shared_ptr<char> token, const Screen& screen)
    : renderer_(renderer), token_(std::move(token)), screen_(screen) {
    SDL_BlendMode before = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &before);
    blendBefore_ = static_cast<int>(before);
}

OverlayCanvas::~OverlayCanvas() {
    // Removes the clip altogether; one that was set before the canvas existed is not brought back.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(blendBefore_));
}

void OverlayCanvas::clipTo(const ScreenRect& rect) {
    // Rounded outwards so that partly covered pixels stay inside: x 10.4 with w 5.2 ends at 15.6,
    // giving columns 10 up to 16, a clip 6 wide.
    const int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
    const int x1 = static_cast<int>(std::ceil(rect.x + rect.w)),
              y1 = static_cast<int>(std::ceil(rect.y + rect.h));
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void OverlayCanvas::fill(const ScreenRect& rect, Color color) { fill(std::span(&rect, 1), color); }

void OverlayCanvas::fill(std::span<const ScreenRect> rects, Color color) {
    if (rects.empty() || color.a <= 0) return;
    // Emptied but not freed, so later fills on this canvas reuse the memory.
    scratch_.clear();
    for (const ScreenRect& r : rects)
        if (r.w > 0 && r.h > 0) scratch_.push_back({r.x, r.y, r.w, r.h});
    if (scratch_.empty()) return;
    setColor(renderer_, color);
    SDL_RenderFillRectsF(renderer_, scratch_.data(), static_cast<int>(scratch_.size()));
}

void OverlayCanvas::line(Vec2 from, Vec2 to, Color color) {
    if (color.a <= 0) return;
    setColor(renderer_, color);
    SDL_RenderDrawLineF(renderer_, from.x, from.y, to.x, to.y);
}

void OverlayCanvas::lines(std::span<const Vec2> points, Color color) {
    if (points.size() < 2 || color.a <= 0) return;
    points_.clear();
    for (Vec2 p : points) points_.push_back({p.x, p.y});
    setColor(renderer_, color);
    SDL_RenderDrawLinesF(renderer_, points_.data(), static_cast<int>(points_.size()));
}

std::shared_ptr<GpuTexture> OverlayCanvas::makeTexture(SDL_Surface* surface, bool opaque) {
    auto texture = GpuTexture::fromSurface(renderer_, surface, token_, false);
    // With blending off, nothing behind the texture shows through, whatever alpha above 0 draw is
    // given as tint.
    if (texture && opaque) SDL_SetTextureBlendMode(texture->get(), SDL_BLENDMODE_NONE);
    return texture;
}

bool OverlayCanvas::isCurrent(const GpuTexture& texture) const { return texture.madeBy(token_); }

void OverlayCanvas::draw(const GpuTexture& texture, Vec2 at, Color tint) {
    if (!texture.get() || tint.a <= 0) return;
    // The tint stays on the texture after the copy, so it is set anew at each draw instead of
    // relying on the last one.
    SDL_SetTextureColorMod(texture.get(), channelByte(tint.r), channelByte(tint.g), channelByte(tint.b));
    SDL_SetTextureAlphaMod(texture.get(), channelByte(tint.a));
    // Rounds to the nearest pixel, halves away from zero: 10.5 goes to 11 and -10.5 to -11.
    SDL_Rect to{static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), texture.width(),
                texture.height()};
    SDL_RenderCopy(renderer_, texture.get(), nullptr, &to);
}

}  // namespace eng
