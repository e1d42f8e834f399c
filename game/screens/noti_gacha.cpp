/*
 * Compares the coin count with the draw price every frame and switches the badge to match; exactly
 * 50 coins show it.
 */
#include "game/screens/noti_gacha.h"

#include "engine/core/scene_object.h"
#include "engine/render/drawable.h"
#include "game/data/user/user_data.h"

namespace st {

void ShowBadge(eng::Component& self, bool visible) {
    eng::SceneObject& o = self.object();
    // Touches only the parts whose state differs.
    for (eng::Drawable* d : o.getComponents<eng::Drawable>())
        if (d->enabled() != visible) d->setEnabled(visible);
    for (eng::SceneObject* child : o.children())
        if (child->activeSelf() != visible) child->setActive(visible);
}

void NotiGacha::onUpdate() { ShowBadge(*this, UserData::coinCount() >= GACHA_CONDITION_COIN); }

}  // namespace st
