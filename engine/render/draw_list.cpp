#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"

namespace eng {

Camera* owningCamera(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (Camera* cam : o->getComponents<Camera>())
            if (cam->drawsOwnTreeOnly()) return cam;
    return nullptr;
}

namespace {

bool shows(const Camera& camera, const Camera* owner, int layer) {
    if (owner) return owner == &camera;
    return !camera.drawsOwnTreeOnly() && camera.sees(layer);
}

}  // namespace

std::vector<CameraView> collectViews(Engine& engine) {
    struct Item {
        Drawable* drawable;
        Camera* owner;
        int layer;
    };
    std::vector<CameraView> views;
    std::vector<Item> items;
    engine.forEachActiveObject([&](SceneObject& o) {
        for (Camera* cam : o.getComponents<Camera>())
            if (cam->isActiveAndEnabled()) views.push_back({cam, {}});
        Camera* owner = nullptr;
        bool ownerKnown = false;
        for (Drawable* d : o.getComponents<Drawable>()) {
            if (!d->isActiveAndEnabled()) continue;
            if (!ownerKnown) {
                owner = owningCamera(o);
                ownerKnown = true;
            }
            items.push_back({d, owner, o.layer()});
        }
        return true;
    });
    std::stable_sort(views.begin(), views.end(), [](const CameraView& a, const CameraView& b) {
        return a.camera->depth < b.camera->depth;
    });
    for (CameraView& view : views) {
        for (const Item& item : items)
            if (shows(*view.camera, item.owner, item.layer)) view.drawables.push_back(item.drawable);
        std::stable_sort(view.drawables.begin(), view.drawables.end(),
                         [](const Drawable* a, const Drawable* b) { return a->depth < b->depth; });
    }
    return views;
}

Camera* cameraShowing(Engine& engine, const SceneObject& object) {
    if (Camera* owner = owningCamera(object)) return owner->isActiveAndEnabled() ? owner : nullptr;
    return Camera::forLayer(engine, object.layer());
}

}  // namespace eng
