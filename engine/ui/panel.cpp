/*
 * Draws a flat rectangle by stretching one shared white pixel over the graphic's bounds and
 * tinting it, so a panel needs no picture of its own.
 */
#include "engine/ui/panel.h"

#include <SDL.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_texture.h"

namespace eng {
namespace {

// One white pixel, stretched and tinted; made again only when another renderer draws.
std::shared_ptr<GpuTexture> whitePixel(DrawContext& ctx) {
    static std::shared_ptr<GpuTexture> pixel;
    static bool reported = false;
    if (pixel && ctx.isCurrent(*pixel)) return pixel;
    // A failed attempt leaves this null, so the next visible panel tries again.
    pixel.reset();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
        pixel = ctx.makeTexture(surface, false);
        SDL_FreeSurface(surface);
    }
    // Logged once per run of failures: a success clears the flag, so a later failure is reported
    // too.
    if (!pixel && !reported) Log::error(std::string("cannot make the panels' texture: ") + SDL_GetError());
    reported = !pixel;
    return pixel;
}

}  // namespace

void Panel::draw(DrawContext& ctx) {
    Color c = drawColor();
    Vec2 min, max;
    if (c.a <= 0 || !localBounds(min, max)) return;
    if (auto pixel = whitePixel(ctx)) ctx.drawQuad(*pixel, nullptr, object(), min, max, c);
}

}  // namespace eng
