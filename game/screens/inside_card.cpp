/*
 * Lowers the banner each frame by the amount its top edge stands above the card's, and puts it
 * back on the first uncovered frame.
 */
#include "game/screens/inside_card.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace st {
namespace {

float yInRoot(const eng::SceneObject& o) {
    float y = 0;
    for (const eng::SceneObject* p = &o; p; p = p->parent()) y += p->localPosition().y;
    return y;
}

float topAbove(const eng::SceneObject& o) {
    const eng::Graphic* g = o.getComponent<eng::Graphic>();
    return g ? g->size().y * (1 - g->drawPivot().y) : 0.0f;
}

}  // namespace

void InsideCard::onUpdate() {
    const eng::SceneObject* card = _card.get();
    eng::Vec3 p = object().localPosition();
    const bool covered = card && card->activeInHierarchy();
    if (eng::SceneObject* part = _hideUnderCard.get(); part && part->activeSelf() == covered)
        part->setActive(!covered);
    if (!covered) {
        if (moved_) {
            p.y = laidOutY_;
            object().setLocalPosition(p);
            moved_ = false;
        }
        return;
    }
    // Saved on the first covered frame only; after that p.y may already be lowered.
    if (!moved_) laidOutY_ = p.y;
    const float cardTop = yInRoot(*card) + topAbove(*card) - _inset;
    // Swaps the current y for the laid-out one, so the shift doesn't build up. With tops at 520
    // and 500 and a laid-out y of 100, y becomes 80.
    const float bannerTop = yInRoot(object()) - p.y + laidOutY_ + topAbove(object());
    const float y = bannerTop > cardTop ? laidOutY_ - (bannerTop - cardTop) : laidOutY_;
    moved_ = true;
    if (p.y == y) return;
    p.y = y;
    object().setLocalPosition(p);
}

}  // namespace st
