#include "engine/render/draw_list.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"

namespace eng {
namespace {

struct Kind {
    bool camera = false;
    bool drawable = false;
};

// Whether a component is a Camera or a Drawable: by dynamic_cast once per class, then by its type
// alone, since drawing lists look at every component of every object each frame. Main thread only.
Kind kindOf(const Component& c) {
    static std::vector<std::pair<const std::type_info*, Kind>> known;
    const std::type_info& type = typeid(c);
    for (const auto& [t, kind] : known)
        if (*t == type) return kind;
    Kind kind{dynamic_cast<const Camera*>(&c) != nullptr, dynamic_cast<const Drawable*>(&c) != nullptr};
    known.emplace_back(&type, kind);
    return kind;
}

}  // namespace

Camera* owningCamera(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (!c->isDestroyPending() && kindOf(*c).camera)
                if (auto* cam = static_cast<Camera*>(c.get()); cam->drawsOwnTreeOnly()) return cam;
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
    // Only active objects are visited, so an enabled component that is not being destroyed is
    // active and enabled.
    engine.forEachActiveObject([&](SceneObject& o) {
        Camera* owner = nullptr;
        bool ownerKnown = false;
        for (const auto& c : o.components()) {
            if (!c->enabled() || c->isDestroyPending()) continue;
            Kind kind = kindOf(*c);
            if (kind.camera) views.push_back({static_cast<Camera*>(c.get()), {}});
            if (!kind.drawable) continue;
            if (!ownerKnown) {
                owner = owningCamera(o);
                ownerKnown = true;
            }
            items.push_back({static_cast<Drawable*>(c.get()), owner, o.layer()});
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
