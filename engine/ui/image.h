/*
 * Declares a graphic whose native size, quad and picture source all come from one shared texture.
 */
#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

/// A standalone picture (a Texture asset).
class Image : public Graphic {
public:
    // May be null; the native size is then zero.
    std::shared_ptr<Texture> texture;

    static void reflect(FieldBinder<Image>& f) {
        reflectGraphic(f);
        f.field("texture", &Image::texture);
    }

    Vec2 nativeSize() const override;
    void draw(DrawContext& ctx) override;
    void pictures(std::vector<PictureSource>& out) const override;
};

}  // namespace eng
