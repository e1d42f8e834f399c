/*
 * Gives an object a sprite when the atlas has the named picture and a coloured panel otherwise,
 * then sets depth and click-taking on either.
 */
#include "engine/ui/picture.h"

#include "engine/assets/atlas.h"
#include "engine/core/scene_object.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"

namespace eng {

Graphic* addPictureOrPanel(SceneObject* o, const std::shared_ptr<Atlas>& atlas, const std::string& name,
                           Vec2 size, Color plain, int depth, bool takesClicks) {
    Graphic* g;
    if (atlas && atlas->frame(name)) {
        // Width and height stay 0, which draws the picture at its own size; `size` and `plain`
        // serve only the panel.
        auto* s = o->addComponent<Sprite>();
        s->atlas = atlas;
        s->spriteName = name;
        g = s;
    } else {
        auto* p = o->addComponent<Panel>();
        p->width = size.x;
        p->height = size.y;
        p->color = plain;
        g = p;
    }
    g->depth = depth;
    g->takesClicks = takesClicks;
    return g;
}

}  // namespace eng
