/*
 * Turns pointer edges into clicks on interface objects and keeps roots, anchored elements and
 * buttons up to date. onInput adopts existing components, fits the roots, and only then hit-tests,
 * because the test goes through the cameras that fitting sizes. It leaves the results in pressed_
 * and over_, which refreshButtons reads in onLateFrame. Both are Refs, as are the tracked lists,
 * because objects may be destroyed between the two.
 */
#include "engine/ui/ui_module.h"

#include <utility>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/drawable.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_rect.h"
#include "engine/ui/ui_root.h"

namespace eng {

Drawable* UiModule::hitTest(Engine& engine, Vec2 screenPoint) {
    auto views = collectViews(engine);
    // Views and their drawables are walked backwards, from the last drawn to the first, so the
    // first hit is the topmost.
    for (auto view = views.rbegin(); view != views.rend(); ++view) {
        Vec2 world = view->camera->screenToWorld(screenPoint, engine.screen());
        for (auto d = view->drawables.rbegin(); d != view->drawables.rend(); ++d)
            if ((*d)->isClickTarget() && (*d)->covers(world)) return *d;
    }
    return nullptr;
}

void UiModule::click(SceneObject& object) {
    // A disabled button blocks the click for the whole object, its other components included; a
    // Button that is itself inactive does not.
    if (Button* b = object.getComponent<Button>(); b && b->isActiveAndEnabled() && !b->isEnabled) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    // A click may disable or destroy what comes after it; each is checked when its turn comes.
    for (auto& ref : targets)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onClick();
}

void UiModule::track(UiRoot& root) {
    // The mark keeps a root from being listed twice when both its creation and adoptExisting
    // report it.
    if (root.trackedBy_ == this) return;
    root.trackedBy_ = this;
    roots_.emplace_back(&root);
}

void UiModule::track(Button& button) {
    if (button.trackedBy_ == this) return;
    button.trackedBy_ = this;
    buttons_.emplace_back(&button);
}

void UiModule::adoptExisting(Engine& engine) {
    engine_ = &engine;
    if (adopted_) return;
    adopted_ = true;
    // The handler outlives no module: it watches the module's own token.
    std::weak_ptr<char> alive = alive_;
    engine.screenChanged().subscribe([alive, this](const Screen&) {
        if (!alive.expired()) resized_ = true;
    });
    // Once: whatever was created before this module joined the engine.
    engine.forEachObject([this](SceneObject& o) {
        for (const auto& c : o.components()) {
            // Components not yet created are passed over; they join through track() when their
            // creation comes.
            if (!c->isCreated() || c->isDestroyPending()) continue;
            if (auto* root = dynamic_cast<UiRoot*>(c.get())) track(*root);
            if (auto* button = dynamic_cast<Button*>(c.get())) track(*button);
        }
    });
}

void UiModule::fitRoots(Engine& engine) {
    // Dead references go first, since the loops below dereference each entry unchecked.
    std::erase_if(roots_, [](const Ref<UiRoot>& r) { return !r; });
    for (const auto& root : roots_)
        if (root->isActiveAndEnabled()) root->fit(engine.screen());
    // A resized window or a turned phone: anchored elements keep to their edges, once the roots
    // fit the new screen, at the offsets they hold then.
    if (std::exchange(resized_, false)) {
        std::vector<LayoutRect*> rects;
        for (const auto& root : roots_) root->object().getComponentsInChildren(rects, true);
        for (LayoutRect* rect : rects) rect->followScreen();
    }
}

void UiModule::onInput(Engine& engine) {
    adoptExisting(engine);
    fitRoots(engine);
    Input& input = engine.input();
    auto targetAt = [&](Vec2 p) -> SceneObject* {
        Drawable* d = hitTest(engine, p);
        return d ? &d->object() : nullptr;
    };
    auto press = [&] {
        pressed_ = targetAt(input.pointerPosition());
        // The press is taken only when it hit a target; on empty space it stays available to the
        // game.
        if (pressed_) input.takePress();
    };
    auto release = [&] {
        SceneObject* down = pressed_.get();
        // Cleared before the click runs, so handlers find no press pending. Sliding off the object
        // before letting go clicks nothing.
        pressed_.reset();
        if (down && targetAt(input.pointerPosition()) == down) click(*down);
    };
    if (input.pressedThisFrame() && input.releasedThisFrame()) {
        // Both edges in one frame: still held means the release ended an earlier press.
        if (input.held()) {
            release();
            press();
        } else {
            // Otherwise the whole tap fell within this frame, and pressing first gives the release
            // an object to compare with.
            press();
            release();
        }
    } else if (input.pressedThisFrame()) {
        press();
    } else if (input.releasedThisFrame()) {
        release();
    }
    // With no hovering pointer and nothing held, no target counts as under the pointer and the hit
    // test is skipped.
    over_ = input.hovering() || input.held() ? targetAt(input.pointerPosition()) : nullptr;
}

void UiModule::onLateFrame(Engine& engine) {
    adoptExisting(engine);
    // Fitting again sizes roots that joined since onInput.
    fitRoots(engine);
    refreshButtons(engine);
}

void UiModule::refreshButtons(Engine& engine) {
    bool held = engine.input().held();
    SceneObject* over = over_.get();
    SceneObject* pressed = pressed_.get();
    std::erase_if(buttons_, [](const Ref<Button>& b) { return !b; });
    for (const auto& ref : buttons_) {
        Button* b = ref.get();
        if (!b->isActiveAndEnabled()) continue;
        // A button counts as pressed only while the pointer is still held, whatever pressed_
        // remembers.
        b->setPointer(over == &b->object(), held && pressed == &b->object());
        b->refresh();
    }
}

std::optional<Vec2> UiModule::screenPointOf(const SceneObject& object) {
    // This may be called before the first frame; adopted_ stays false, so adoption still takes
    // place later.
    if (!engine_) engine_ = &object.engine();
    Camera* cam = cameraShowing(*engine_, object);
    if (!cam) return std::nullopt;
    for (Drawable* d : object.getComponents<Drawable>()) {
        Vec2 min, max;
        if (d->isActiveAndEnabled() && d->isClickTarget() && d->localBounds(min, max)) {
            // The middle is taken in local space and then transformed: bounds (0,0) to (100,40)
            // give (50,20), which follows the object's own scale and position.
            Vec2 centre = object.localToWorld().apply((min + max) * 0.5f);
            return cam->worldToScreen(centre, engine_->screen());
        }
    }
    // Without a usable click target, only objects owned by an interface camera get their origin;
    // others get no point.
    if (owningCamera(object)) return cam->worldToScreen(object.position().xy(), engine_->screen());
    return std::nullopt;
}

}  // namespace eng
