/*
 * Counts the active buttons first, because every slot depends on the total, then hands out slots
 * in list order.
 */
#include "game/screens/button_row.h"

#include "engine/core/scene_object.h"

namespace st {

void ButtonRow::onUpdate() {
    int shown = 0;
    for (const auto& ref : _buttons)
        if (const eng::SceneObject* b = ref.get(); b && b->activeInHierarchy()) ++shown;
    int i = 0;
    for (const auto& ref : _buttons) {
        eng::SceneObject* b = ref.get();
        if (!b || !b->activeInHierarchy()) continue;
        eng::Vec3 p = b->localPosition();
        // The index advances only for shown buttons. At spacing 150 and centre 0, three buttons go
        // to -150, 0 and 150, and two go to -75 and 75.
        const float x = Slot(i++, shown, _spacing, _centreX);
        if (p.x == x) continue;
        p.x = x;
        b->setLocalPosition(p);
    }
}

}  // namespace st
