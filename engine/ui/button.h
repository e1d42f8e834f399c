#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Sprite;
class UiModule;

/// Makes its object clickable and shows the pointer's state on the Sprite of its object: the
/// hover picture under a mouse, the pressed picture while a press that began on it is held over
/// it. A disabled button shows its normal picture greyed; it still takes taps (nothing under it
/// gets them) but clicks nothing. An empty picture name keeps the normal one.
class Button : public Component {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    std::string normalSprite;
    std::string hoverSprite;
    std::string pressedSprite;
    bool isEnabled = true;
    Color disabledTint = Color::fromBytes(128, 128, 128);

    static void reflect(FieldBinder<Button>& f) {
        f.field("normalSprite", &Button::normalSprite)
            .field("hoverSprite", &Button::hoverSprite)
            .field("pressedSprite", &Button::pressedSprite)
            .field("isEnabled", &Button::isEnabled)
            .field("disabledTint", &Button::disabledTint);
    }

    State state() const;
    /// Set by the interface each frame: the pointer is over it; a press that began on it is held.
    void setPointer(bool over, bool pressed);
    /// Puts the picture and tint of the current state on the object's Sprite.
    void refresh();

    void onCreated() override;
    void describe(nlohmann::json& out) const override;

private:
    friend class UiModule;

    Sprite* sprite();

    bool over_ = false;
    bool pressed_ = false;
    Ref<Sprite> sprite_;  // the Sprite of this object, looked up again when its components change
    std::size_t componentsSeen_ = 0;
    bool hadSprite_ = false;
    UiModule* trackedBy_ = nullptr;
};

const char* buttonStateName(Button::State state);

}  // namespace eng
