#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"

namespace eng {

const char* buttonStateName(Button::State state) {
    switch (state) {
        case Button::State::Normal: return "normal";
        case Button::State::Hover: return "hover";
        case Button::State::Pressed: return "pressed";
        case Button::State::Disabled: return "disabled";
    }
    return "normal";
}

Button::State Button::state() const {
    if (!isEnabled) return State::Disabled;
    if (pressed_ && over_) return State::Pressed;
    if (over_ && !pressed_) return State::Hover;
    return State::Normal;
}

void Button::setPointer(bool over, bool pressed) {
    over_ = over;
    pressed_ = pressed;
}

void Button::onCreated() {
    // Content that names no normal picture keeps the one the Sprite was given.
    if (Sprite* s = object().getComponent<Sprite>(); s && normalSprite.empty()) normalSprite = s->spriteName;
    refresh();
}

void Button::refresh() {
    Sprite* s = object().getComponent<Sprite>();
    if (!s) return;
    State st = state();
    const std::string* name = &normalSprite;
    if (st == State::Hover && !hoverSprite.empty()) name = &hoverSprite;
    if (st == State::Pressed && !pressedSprite.empty()) name = &pressedSprite;
    if (!name->empty()) s->spriteName = *name;
    s->setTint(st == State::Disabled ? disabledTint : Color{});
}

void Button::describe(nlohmann::json& out) const { out["state"] = buttonStateName(state()); }

}  // namespace eng
