#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"

struct SDL_Surface;

namespace eng {

class GpuTexture;

enum class TextAlignment { Left, Center, Right };

/// UTF-8 text ("\n" breaks lines) in the shared font. It is rendered at the pixel size it takes on
/// screen, so it stays crisp at any window size, and rendered again only when the text, the font
/// size, the wrapping, the alignment, the language or the pixel scale change; its colour tints it
/// when drawn. Its size is that of the text; `width`/`height` do not stretch it.
class Label : public Graphic {
public:
    std::string text;
    /// Height of the font in units.
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    /// Lines longer than this many units wrap; 0 breaks only at "\n".
    float maxWidth = 0;
    /// Drawn in the bold face (numbers and headings of the interface).
    bool bold = false;

    static void reflect(FieldBinder<Label>& f) {
        reflectGraphic(f);
        f.field("text", &Label::text)
            .field("fontSize", &Label::fontSize)
            .field("alignment", &Label::alignment)
            .field("maxWidth", &Label::maxWidth)
            .field("bold", &Label::bold);
    }

    /// The text's size in units at the pixel scale of the camera that shows it, laid out when
    /// asked (no picture needs to be drawn); as last laid out while no camera shows it; zero
    /// without a font.
    Vec2 size() const override;
    bool drawBounds(DrawContext& ctx, Vec2& min, Vec2& max) override;
    void draw(DrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        int wrapPixels = 0;
        TextAlignment alignment = TextAlignment::Center;
        std::string language;
        bool bold = false;
        bool operator==(const Key&) const = default;
    };

    /// Renders the text for a camera of `pixelsPerUnit` if anything it depends on changed.
    void layout(float pixelsPerUnit) const;

    // Layout is a cache of the fields above, so it may be refreshed from const size().
    mutable std::shared_ptr<SDL_Surface> surface_;  // the white glyphs of key_
    mutable Key key_;
    mutable bool failed_ = false;  // key_ could not be rendered; not retried until it changes
    mutable Vec2 textSize_;
    mutable std::uint64_t generation_ = 0;  // counts the surfaces rendered
    std::shared_ptr<GpuTexture> texture_;   // of surface_, for the renderer that drew it last
    std::uint64_t textureGeneration_ = 0;
    bool textureFailed_ = false;
};

}  // namespace eng
