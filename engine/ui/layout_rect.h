#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct Screen;

/// Keeps an interface element at its distance from an edge or corner of the screen. `anchor` is a
/// point of the screen's visible area (0,0 bottom left, 1,1 top right, 0.5,0.5 the centre); the
/// element's authored position, as laid out on the 640 x 1136 reference screen, fixes its offset
/// from that point (the anchored position), and on a taller or wider screen the element moves with
/// the point. So a score plate anchored at (0.5, 1) stays under the top edge of a tall phone.
///
/// It places its object when the object is created, and again when the screen changes size (a
/// window resized by the player). Anchored elements do not nest: the offset is taken in the
/// interface root's units.
class LayoutRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};

    static void reflect(FieldBinder<LayoutRect>& f) { f.field("anchor", &LayoutRect::anchor); }

    void onCreated() override;

    /// The offset from the anchor point, in reference units; taken from the authored position
    /// when first needed.
    Vec2 anchoredPosition();
    /// Moves the element to `position` from the anchor point.
    void setAnchoredPosition(Vec2 position);
    /// Places an element that has been placed before again, for the screen as it is now.
    void followScreen() {
        if (known_) place();
    }

    /// The visible area of an interface root on `screen`, in reference units (at least the
    /// reference on both axes, as the root fits the reference into the screen).
    static Vec2 visibleSize(const Screen& screen);
    /// Where `anchor` lies from the centre of that area, in reference units.
    static Vec2 anchorPoint(Vec2 anchor, Vec2 visible);

private:
    // The root's space: where the object is from the root's origin.
    SceneObject* root() const;
    void place();

    bool known_ = false;
    Vec2 anchored_{};
};

}  // namespace eng
