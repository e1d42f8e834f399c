/*
 * Keeps an element at a fixed offset from an anchor point of the visible area. The offset is taken
 * against the reference screen, then added to the anchor point of the current screen, in the space
 * of the nearest ancestor with a UiRoot, or in world space without one.
 */
#include "engine/ui/layout_rect.h"

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_root.h"

namespace eng {

Vec2 LayoutRect::visibleSize(const Screen& screen) {
    float scale = screen.scaleFromReference();
    if (scale <= 0) return {Screen::kReferenceWidth, Screen::kReferenceHeight};
    return {screen.width / scale, screen.height / scale};
}

Vec2 LayoutRect::anchorPoint(Vec2 anchor, Vec2 visible) {
    return {(anchor.x - 0.5f) * visible.x, (anchor.y - 0.5f) * visible.y};
}

SceneObject* LayoutRect::root() const {
    for (SceneObject* o = object().parent(); o; o = o->parent())
        if (o->getComponent<UiRoot>()) return o;
    return nullptr;
}

void LayoutRect::onCreated() {
    // The offset must be read before place() moves the object, or the authored position would be
    // lost.
    anchoredPosition();
    place();
}

Vec2 LayoutRect::anchoredPosition() {
    if (!known_) {
        SceneObject* r = root();
        Vec3 world = object().position();
        Vec2 inRoot = r ? r->worldToLocal({world.x, world.y}) : Vec2{world.x, world.y};
        Vec2 onReference = anchorPoint(anchor, {Screen::kReferenceWidth, Screen::kReferenceHeight});
        // Anchor (0.5, 1) and authored y 500 give 500 - 568 = -68; a visible height of 1386 then
        // puts the element at 693 - 68 = 625.
        anchored_ = {inRoot.x - onReference.x, inRoot.y - onReference.y};
        known_ = true;
    }
    return anchored_;
}

void LayoutRect::setAnchoredPosition(Vec2 position) {
    anchored_ = position;
    known_ = true;
    place();
}

void LayoutRect::place() {
    Vec2 point = anchorPoint(anchor, visibleSize(engine().screen()));
    Vec2 inRoot{point.x + anchored_.x, point.y + anchored_.y};
    SceneObject* r = root();
    Vec2 world = r ? r->localToWorld().apply(inRoot) : inRoot;
    object().setPosition({world.x, world.y, object().position().z});
}

}  // namespace eng
