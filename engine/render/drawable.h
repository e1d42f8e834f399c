#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class DrawContext;

/// A picture a drawable draws from: where the renderer keeps its texture (an atlas's or image's
/// renderData) and its file.
struct PictureSource {
    std::shared_ptr<void>* slot;
    const std::filesystem::path* file;
};

/// Something a camera draws: sprites, labels, images, and invisible hit areas. Drawn by depth,
/// then in tree order; a tap goes to the topmost one that takes clicks.
class Drawable : public Component {
public:
    int depth = 0;

    template <class C>
    static void reflectDrawable(FieldBinder<C>& f) {
        f.field("depth", &Drawable::depth);
    }

    virtual void draw(DrawContext& ctx) { (void)ctx; }
    /// The rectangle it covers in its object's local units; false when it covers nothing.
    virtual bool localBounds(Vec2& min, Vec2& max) const {
        (void)min;
        (void)max;
        return false;
    }
    /// The local rectangle it takes when `ctx`'s camera draws it (a label first lays its text out
    /// at that camera's pixel scale); false when it has none. Drawables wholly outside the view
    /// by this rectangle are not drawn.
    virtual bool drawBounds(DrawContext& ctx, Vec2& min, Vec2& max) {
        (void)ctx;
        return localBounds(min, max);
    }
    /// The pictures it draws from; a window's renderer reads them when the drawable's scene
    /// loads, rather than in the frame that first shows them.
    virtual void pictures(std::vector<PictureSource>& out) const { (void)out; }
    /// A tap on it is taken by the interface and clicks its object.
    virtual bool isClickTarget() const { return false; }
    /// Whether a world point lies on it.
    bool covers(Vec2 world) const;
};

}  // namespace eng
