/*
 * Renders text to a white surface on the CPU, then uploads it as a texture and draws it tinted.
 * Measuring and drawing both go through layout(), which rebuilds the surface only when its key
 * differs from the last one, so repeated calls at one pixel scale cost little and agree on the
 * size. The generation counter tells draw() that its texture belongs to an older surface.
 */
#include "engine/ui/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_context.h"
#include "engine/render/draw_list.h"
#include "engine/render/gpu_texture.h"
#include "engine/ui/font_library.h"

namespace eng {

void Label::layout(float pixelsPerUnit) const {
    // Font size 32 at 1.5 pixels per unit and object scale 2 gives 96 pixels; fabs keeps the size
    // positive for a mirrored object.
    float scale = pixelsPerUnit * std::fabs(object().lossyScale().y);
    Key key{text,
            static_cast<int>(std::lround(fontSize * scale)),
            maxWidth > 0 ? static_cast<int>(std::lround(maxWidth * scale)) : 0,
            alignment,
            engine().platform().systemLanguage,
            bold};
    if (text.empty() || key.pixelSize <= 0) {
        surface_.reset();
        key_ = {};  // so the same text coming back is rendered again
        failed_ = false;
        textSize_ = {};
        return;
    }
    // A failed key counts as done, so the same warning is not logged at every frame.
    if (key == key_ && (surface_ || failed_)) return;
    key_ = key;
    surface_.reset();
    failed_ = false;
    textSize_ = {};
    TTF_Font* font =
        (bold ? FontLibrary::sharedBold() : FontLibrary::shared()).font(key.pixelSize, key.language);
    if (!font) {
        failed_ = true;
        return;
    }
    int align = alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    // White glyphs: the colour is applied when drawing, so colour and alpha changes cost nothing.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                    static_cast<Uint32>(key.wrapPixels));
    if (!s) {
        Log::warning(object().path() + ": cannot draw the text '" + text + "': " + TTF_GetError());
        failed_ = true;
        return;
    }
    surface_.reset(s, SDL_FreeSurface);
    generation_++;
    // Pixels back to the object's local units: a surface 192 pixels wide at scale 3 measures 64
    // units.
    textSize_ = {s->w / scale, s->h / scale};
}

Vec2 Label::size() const {
    // The camera that draws it decides its pixel scale; without one the last layout stands.
    if (const Camera* cam = cameraShowing(engine(), object())) layout(cam->pixelsPerUnit(engine().screen()));
    return textSize_;
}

bool Label::drawBounds(DrawContext& ctx, Vec2& min, Vec2& max) {
    layout(ctx.pixelsPerUnit());
    return boundsFor(textSize_, drawPivot(), min, max);
}

void Label::draw(DrawContext& ctx) {
    layout(ctx.pixelsPerUnit());
    if (!surface_) {
        texture_.reset();
        return;
    }
    Color c = drawColor();
    Vec2 min, max;
    if (c.a <= 0 || !boundsFor(textSize_, drawPivot(), min, max)) return;
    // Uploads again when there is no texture yet, the surface was rendered anew, or the texture is
    // not current for this context.
    if (!texture_ || textureGeneration_ != generation_ || !ctx.isCurrent(*texture_)) {
        texture_ = ctx.makeTexture(surface_.get(), false);
        textureGeneration_ = generation_;
        if (!texture_) {
            // Warns once per run of failures, while the upload itself is tried again at each draw.
            if (!textureFailed_)
                Log::warning(object().path() + ": cannot draw the text '" + text + "': " + SDL_GetError());
            textureFailed_ = true;
            return;
        }
        textureFailed_ = false;
    }
    ctx.drawQuad(*texture_, nullptr, object(), min, max, c, true);
}

}  // namespace eng
