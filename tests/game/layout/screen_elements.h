#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/ui/button.h"
#include "engine/ui/click_area.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"

namespace st::test {

/// A rectangle in screen pixels, origin top left, y down.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    /// Sharing an edge is not overlapping.
    bool overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(const ScreenRect& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    /// "(x0,y0)-(x1,y1)" in whole pixels.
    std::string text() const {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%.0f,%.0f)-(%.0f,%.0f) %.0fx%.0f", x0, y0, x1, y1, width(),
                      height());
        return buf;
    }
};

/// One drawable of an interface tree that shows (or takes taps) at this moment.
struct ScreenElement {
    const eng::SceneObject* object = nullptr;
    const eng::Drawable* drawable = nullptr;
    const eng::Camera* camera = nullptr;  // the interface root's, which draws it
    std::string path;                     // the object's path in its scene
    std::string type;  // the drawable's registered type ("Sprite", "Label", "ClickArea", ...)
    ScreenRect rect;
    /// A tap on it clicks its object (a Button's graphic, a ClickArea, a graphic that takes clicks).
    bool button = false;
    /// Place in drawing order among the listed elements: higher is drawn later, over lower ones.
    int drawOrder = 0;

    std::string text() const { return path + " [" + type + "] " + rect.text(); }
};

/// The rectangle a drawable covers on the screen through its object's world placement and
/// `camera`: the bounding box of its four transformed corners. False when it covers nothing.
inline bool screenRectOf(const eng::Drawable& d, const eng::Camera& camera, const eng::Screen& screen,
                         ScreenRect& out) {
    eng::Vec2 min, max;
    if (!d.localBounds(min, max)) return false;
    const eng::Affine2 toWorld = d.object().localToWorld();
    bool first = true;
    for (eng::Vec2 corner : {min, eng::Vec2{max.x, min.y}, eng::Vec2{min.x, max.y}, max}) {
        eng::Vec2 p = camera.worldToScreen(toWorld.apply(corner), screen);
        if (first) out = {p.x, p.y, p.x, p.y};
        out.x0 = std::min(out.x0, p.x);
        out.y0 = std::min(out.y0, p.y);
        out.x1 = std::max(out.x1, p.x);
        out.y1 = std::max(out.y1, p.y);
        first = false;
    }
    return out.width() > 0 && out.height() > 0;
}

namespace detail {

inline const eng::SceneObject* uiRootAbove(const eng::SceneObject& o) {
    for (const eng::SceneObject* p = &o; p; p = p->parent())
        if (auto* root = p->getComponent<eng::UiRoot>(); root && root->enabled()) return p;
    return nullptr;
}

// Whether the drawable puts anything on the screen: a visible colour, and a picture when it
// draws one (a sprite whose atlas lacks the picture, or an image without a texture, draws nothing).
inline bool draws(const eng::Drawable& d) {
    auto* g = dynamic_cast<const eng::Graphic*>(&d);
    if (!g) return false;
    if (g->drawColor().a <= 0) return false;
    if (auto* s = dynamic_cast<const eng::Sprite*>(g)) return s->frame() != nullptr;
    if (auto* i = dynamic_cast<const eng::Image*>(g)) return i->texture != nullptr;
    return true;
}

}  // namespace detail

/// Every element of the interface trees (objects at or under an enabled UiRoot with an enabled
/// Camera) that shows now: drawables active in the hierarchy and enabled that draw something
/// (alpha after tint above 0, a picture if they need one, a non-empty rectangle), and invisible
/// click targets (ClickAreas), which count as shown since they take taps. In drawing order (camera
/// depth, drawable depth, then tree order).
inline std::vector<ScreenElement> visibleUiElements(eng::Engine& engine) {
    std::vector<ScreenElement> out;
    const eng::Screen screen = engine.screen();
    const eng::ComponentRegistry& registry = eng::ComponentRegistry::of(engine);
    engine.forEachActiveObject([&](eng::SceneObject& o) {
        const eng::SceneObject* root = detail::uiRootAbove(o);
        if (!root) return true;
        const eng::Camera* camera = root->getComponent<eng::Camera>();
        if (!camera || !camera->enabled()) return true;
        for (const auto& c : o.components()) {
            auto* d = dynamic_cast<const eng::Drawable*>(c.get());
            if (!d || !d->enabled() || d->isDestroyPending()) continue;
            const bool target = d->isClickTarget();
            if (!target && !detail::draws(*d)) continue;
            // A click target that draws nothing still shows as the area that takes the tap, but a
            // transparent graphic is not shown even when it takes clicks.
            if (dynamic_cast<const eng::Graphic*>(d) && !detail::draws(*d)) continue;
            ScreenElement e;
            if (!screenRectOf(*d, *camera, screen, e.rect)) continue;
            e.object = &o;
            e.drawable = d;
            e.camera = camera;
            e.path = o.path();
            e.type = registry.nameOf(*d);
            e.button = target;
            out.push_back(std::move(e));
        }
        return true;
    });
    std::stable_sort(out.begin(), out.end(), [](const ScreenElement& a, const ScreenElement& b) {
        if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        return a.drawable->depth < b.drawable->depth;
    });
    for (std::size_t i = 0; i < out.size(); i++) out[i].drawOrder = static_cast<int>(i);
    return out;
}

}  // namespace st::test
