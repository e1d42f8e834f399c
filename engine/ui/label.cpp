#include "engine/ui/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_context.h"
#include "engine/render/gpu_texture.h"
#include "engine/ui/font_library.h"

namespace eng {

void Label::draw(DrawContext& ctx) {
    float scale = ctx.pixelsPerUnit() * std::fabs(object().lossyScale().y);
    Key key{text, static_cast<int>(std::lround(fontSize * scale)),
            maxWidth > 0 ? static_cast<int>(std::lround(maxWidth * scale)) : 0, alignment,
            engine().platform().systemLanguage};
    if (text.empty() || key.pixelSize <= 0) {
        texture_.reset();
        textSize_ = {};
        return;
    }
    bool stale = !(key == key_) || (texture_ && !ctx.isCurrent(*texture_));
    if (stale) {
        key_ = key;
        texture_.reset();
        failed_ = false;
        textSize_ = {};
        if (TTF_Font* font = FontLibrary::shared().font(key.pixelSize, key.language)) {
            int align = alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                        : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER;
            TTF_SetFontWrappedAlign(font, align);
            // White glyphs: the colour is applied when drawing, so colour and alpha changes cost nothing.
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                                  static_cast<Uint32>(key.wrapPixels));
            if (surface) {
                texture_ = ctx.makeTexture(surface, false);
                SDL_FreeSurface(surface);
            }
            if (!texture_) {
                Log::warning(object().path() + ": cannot draw the text '" + text + "': " + TTF_GetError());
                failed_ = true;
            }
        } else {
            failed_ = true;
        }
        if (texture_) {
            unitsPerPixel_ = 1.0f / scale;
            textSize_ = {texture_->width() * unitsPerPixel_, texture_->height() * unitsPerPixel_};
        }
    }
    if (!texture_ || failed_) return;
    Color c = drawColor();
    Vec2 min, max;
    if (c.a <= 0 || !localBounds(min, max)) return;
    ctx.drawQuad(*texture_, nullptr, object(), min, max, c, true);
}

}  // namespace eng
