/*
 * Records the plate's place at start, then on each update measures the span from icon to text and
 * shifts the count to centre it there. The plate is a child of the count, so it needs the opposite
 * shift to stay where it was.
 */
#include "game/screens/coin_plate_centre.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace st {
namespace {

// `o`'s x in the units of `ancestor`'s children (scales between them are 1 in the scenes).
float xUnder(const eng::SceneObject& o, const eng::SceneObject& ancestor) {
    float x = 0;
    for (const eng::SceneObject* p = &o; p && p != &ancestor; p = p->parent()) x += p->localPosition().x;
    return x;
}

}  // namespace

void CoinPlateCentre::onStart() {
    eng::SceneObject* plate = _plate.get();
    if (!plate) return;
    // Must be taken before the first update moves the count. With no plate at this point started_
    // stays false and onUpdate() does nothing.
    plateX_ = object().localPosition().x + xUnder(*plate, object());
    started_ = true;
}

void CoinPlateCentre::onUpdate() {
    eng::SceneObject* plate = _plate.get();
    eng::SceneObject* icon = _icon.get();
    const eng::Label* label = object().getComponent<eng::Label>();
    if (!started_ || !plate || !icon || !label) return;
    const eng::Graphic* iconPicture = icon->getComponent<eng::Graphic>();
    // The pivot is a fraction of the width, so an icon at -50, 40 wide with pivot 0.5, has its
    // left edge at -70. Without a Graphic the icon's own x serves as the edge.
    const float iconLeft =
        xUnder(*icon, object()) - (iconPicture ? iconPicture->size().x * iconPicture->drawPivot().x : 0.0f);
    const float textRight = label->size().x * (1 - label->pivot.x);
    const float middle = (iconLeft + textRight) / 2;  // in the count's own units
    eng::Vec3 p = object().localPosition();
    // With the plate at 100, a left edge of -70 and a right edge of 30, the middle is -20 and the
    // count goes to 120.
    const float x = std::round(plateX_ - middle);
    if (p.x == x) return;
    p.x = x;
    object().setLocalPosition(p);
    eng::Vec3 q = plate->localPosition();
    // The bracket is the offset of any objects between the count and the plate. Taking it out
    // leaves the plate's own x, so that count plus offsets plus plate again equals plateX_.
    q.x = plateX_ - x - (xUnder(*plate, object()) - q.x);
    plate->setLocalPosition(q);
}

}  // namespace st
