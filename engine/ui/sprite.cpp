/*
 * Draws one named atlas picture in the rectangle its Graphic base works out. frame() looks the
 * name up again on each call, so size, pivot, drawing and description follow a changed atlas or
 * name without a refresh; makePixelPerfect instead copies the size once.
 */
#include "engine/ui/sprite.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_texture.h"

namespace eng {

void Sprite::makePixelPerfect() {
    Vec2 n = nativeSize();
    width = n.x;
    height = n.y;
}

Vec2 Sprite::nativeSize() const {
    const AtlasFrame* f = frame();
    return f ? f->size : Vec2{};
}

Vec2 Sprite::drawPivot() const {
    const AtlasFrame* f = usePicturePivot ? frame() : nullptr;
    return f ? f->pivot : pivot;
}

void Sprite::draw(DrawContext& ctx) {
    if (!atlas || spriteName.empty()) return;
    const AtlasFrame* f = frame();
    if (!f) {
        // Drawing repeats, so the name last reported is kept and the warning stays silent until a
        // different missing name replaces it.
        if (reportedMissing_ != spriteName) {
            Log::warning(object().path() + ": atlas '" + atlas->path() + "' has no picture '" + spriteName +
                         "'");
            reportedMissing_ = spriteName;
        }
        return;
    }
    Color c = drawColor();
    Vec2 min, max;
    // A fully transparent or zero-area sprite returns before its texture is requested.
    if (c.a <= 0 || !localBounds(min, max)) return;
    auto texture = ctx.texture(*atlas, f->page);
    if (!texture) return;
    SDL_Rect src{f->x, f->y, f->width, f->height};
    ctx.drawParts(*texture, src, f->parts, object(), min, max, c);
}

void Sprite::pictures(std::vector<PictureSource>& out) const {
    if (const AtlasFrame* f = frame()) {
        const AtlasPage& page = atlas->page(f->page);
        out.push_back({&page.renderData, &page.image});
    }
}

void Sprite::describe(nlohmann::json& out) const {
    Graphic::describe(out);
    out["hasPicture"] = frame() != nullptr;
}

}  // namespace eng
