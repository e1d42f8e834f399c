#pragma once

#include "engine/render/drawable.h"

namespace eng {

/// A drawable picture with a colour (alpha included), a size in units (0 on an axis means the
/// picture's own size) and a pivot (0..1 of its size, origin bottom left) at its object's origin.
class Graphic : public Drawable {
public:
    Color color;
    float width = 0;
    float height = 0;
    Vec2 pivot{0.5f, 0.5f};
    /// Taps on it are taken by the interface and click its object (Buttons and ClickAreas are
    /// always click targets).
    bool takesClicks = false;

    template <class C>
    static void reflectGraphic(FieldBinder<C>& f) {
        Drawable::reflectDrawable(f);
        f.field("color", &Graphic::color)
            .field("width", &Graphic::width)
            .field("height", &Graphic::height)
            .field("pivot", &Graphic::pivot)
            .field("takesClicks", &Graphic::takesClicks);
    }

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    /// Multiplies the colour at draw time without changing it (a disabled button greys itself).
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    Color drawColor() const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
    }

    /// The picture's own size in units; zero when there is none.
    virtual Vec2 nativeSize() const { return {}; }
    /// The size it is drawn at.
    virtual Vec2 size() const;
    virtual Vec2 drawPivot() const { return pivot; }

    bool localBounds(Vec2& min, Vec2& max) const override;
    bool isClickTarget() const override;
    void describe(nlohmann::json& out) const override;

protected:
    /// The rectangle of a picture of `size` placed by `pivot`; false when it has no area.
    static bool boundsFor(Vec2 size, Vec2 pivot, Vec2& min, Vec2& max);

private:
    Color tint_;
};

}  // namespace eng
