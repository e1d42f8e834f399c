/*
 * Draws a texture as a quad, at one unit per pixel unless a size is set, tinted by the graphic's
 * colour.
 */
#include "engine/ui/image.h"

#include "engine/core/scene_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_texture.h"

namespace eng {

Vec2 Image::nativeSize() const {
    if (!texture) return {};
    return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

void Image::draw(DrawContext& ctx) {
    Color c = drawColor();
    Vec2 min, max;
    if (!texture || c.a <= 0 || !localBounds(min, max)) return;
    // Without a GPU texture nothing is drawn this time; the next draw asks again.
    if (auto gpu = ctx.texture(*texture)) ctx.drawQuad(*gpu, nullptr, object(), min, max, c);
}

void Image::pictures(std::vector<PictureSource>& out) const {
    if (texture) out.push_back({&texture->renderData, &texture->imageFile()});
}

}  // namespace eng
