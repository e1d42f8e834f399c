#pragma once

#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace eng {

class GpuTexture;

enum class TextAlignment { Left, Center, Right };

/// UTF-8 text ("\n" breaks lines) in the shared font. It is drawn at the pixel size it takes on
/// screen, so it stays crisp at any window size, and made again only when the text, the font
/// size, the wrapping, the alignment or the pixel scale change; its colour tints it when drawn.
/// Its size is that of the text; `width`/`height` do not stretch it.
class Label : public Graphic {
public:
    std::string text;
    /// Height of the font in units.
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    /// Lines longer than this many units wrap; 0 breaks only at "\n".
    float maxWidth = 0;

    static void reflect(FieldBinder<Label>& f) {
        reflectGraphic(f);
        f.field("text", &Label::text)
            .field("fontSize", &Label::fontSize)
            .field("alignment", &Label::alignment)
            .field("maxWidth", &Label::maxWidth);
    }

    /// The text's size in units as last drawn; zero before it is drawn or without a font.
    Vec2 size() const override { return textSize_; }
    void draw(DrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        int wrapPixels = 0;
        TextAlignment alignment = TextAlignment::Center;
        std::string language;
        bool operator==(const Key&) const = default;
    };

    std::shared_ptr<GpuTexture> texture_;
    Key key_;
    bool failed_ = false;  // this key could not be drawn; not retried until it changes
    float unitsPerPixel_ = 0;
    Vec2 textSize_;
};

}  // namespace eng
