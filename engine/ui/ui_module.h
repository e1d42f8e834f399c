#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

class Button;
class Drawable;
class UiRoot;

/// Routes taps to the interface: a press that lands on a click target (a Button's picture, a
/// ClickArea, a Graphic that takesClicks) is taken from the game, and releasing it over the
/// same object clicks that object. Only the topmost target counts: highest camera depth, then
/// highest drawable depth, then the one drawn last. Also lays out interface roots and keeps
/// button pictures in step with the pointer. Roots and buttons join it when they are created
/// (those made before the module was added, at its first frame), so a frame costs what the
/// interface holds, not what the scene holds.
class UiModule : public EngineModule {
public:
    void onInput(Engine& engine) override;
    void onLateFrame(Engine& engine) override;
    /// The centre of an object's click target (or its origin, for other interface objects).
    std::optional<Vec2> screenPointOf(const SceneObject& object) override;

    /// The topmost click target at a screen point, or null.
    static Drawable* hitTest(Engine& engine, Vec2 screenPoint);
    /// Sends a click to every enabled component of `object` (nothing for a disabled button).
    static void click(SceneObject& object);

    /// Called by UiRoot and Button when they are created; each joins once.
    void track(UiRoot& root);
    void track(Button& button);

private:
    void adoptExisting(Engine& engine);
    void fitRoots(Engine& engine);
    void refreshButtons(Engine& engine);

    Engine* engine_ = nullptr;
    Ref<SceneObject> pressed_;  // where the held press went down
    Ref<SceneObject> over_;     // the target under the pointer
    std::vector<Ref<UiRoot>> roots_;
    std::vector<Ref<Button>> buttons_;
    bool adopted_ = false;
    // The screen changed size (Engine::screenChanged) since the anchored elements were placed.
    bool resized_ = false;
    // The handlers of the engine's events watch it.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace eng
