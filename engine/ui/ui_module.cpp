#include "engine/ui/ui_module.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/drawable.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_root.h"

namespace eng {

Drawable* UiModule::hitTest(Engine& engine, Vec2 screenPoint) {
    auto views = collectViews(engine);
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        Vec2 world = view->camera->screenToWorld(screenPoint, engine.screen());
        for (auto d = view->drawables.rbegin(); d != view->drawables.rend(); ++d)
            if ((*d)->isClickTarget() && (*d)->covers(world)) return *d;
    }
    return nullptr;
}

void UiModule::click(SceneObject& object) {
    if (Button* b = object.getComponent<Button>(); b && b->isActiveAndEnabled() && !b->isEnabled) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    // A click may disable or destroy what comes after it; each is checked when its turn comes.
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onClick();
}

void UiModule::fitRoots(Engine& engine) {
    engine.forEachActiveObject([&](SceneObject& o) {
        for (UiRoot* root : o.getComponents<UiRoot>())
            if (root->isActiveAndEnabled()) root->fit(engine.screen());
        return true;
    });
}

void UiModule::onInput(Engine& engine) {
    engine_ = &engine;
    fitRoots(engine);
    Input& input = engine.input();
    auto targetAt = [&](Vec2 p) -> SceneObject* {
        Drawable* d = hitTest(engine, p);
        return d ? &d->object() : nullptr;
    };
    auto press = [&] {
        pressed_ = targetAt(input.pointerPosition());
        if (pressed_) input.takePress();
    };
    auto release = [&] {
        SceneObject* down = pressed_.get();
        pressed_.reset();
        if (down && targetAt(input.pointerPosition()) == down) click(*down);
    };
    if (input.pressedThisFrame() && input.releasedThisFrame()) {
        // Both edges in one frame: still held means the release ended an earlier press.
        if (input.held()) {
            release();
            press();
        } else {
            press();
            release();
        }
    } else if (input.pressedThisFrame()) {
        press();
    } else if (input.releasedThisFrame()) {
        release();
    }
    over_ = input.hovering() || input.held() ? targetAt(input.pointerPosition()) : nullptr;
}

void UiModule::onLateFrame(Engine& engine) {
    engine_ = &engine;
    fitRoots(engine);
    refreshButtons(engine);
}

void UiModule::refreshButtons(Engine& engine) {
    bool held = engine.input().held();
    engine.forEachActiveObject([&](SceneObject& o) {
        for (Button* b : o.getComponents<Button>()) {
            if (!b->isActiveAndEnabled()) continue;
            b->setPointer(over_ == &o, held && pressed_ == &o);
            b->refresh();
        }
        return true;
    });
}

std::optional<Vec2> UiModule::screenPointOf(const SceneObject& object) {
    if (!engine_) engine_ = &object.engine();
    Camera* cam = cameraShowing(*engine_, object);
    if (!cam) return std::nullopt;
    for (Drawable* d : object.getComponents<Drawable>()) {
        Vec2 min, max;
        if (d->isActiveAndEnabled() && d->isClickTarget() && d->localBounds(min, max)) {
            Vec2 centre = object.localToWorld().apply((min + max) * 0.5f);
            return cam->worldToScreen(centre, engine_->screen());
        }
    }
    if (owningCamera(object)) return cam->worldToScreen(object.position().xy(), engine_->screen());
    return std::nullopt;
}

}  // namespace eng
