/*
 * Turns the pointer flags and isEnabled into one state and shows it as a picture name and tint on
 * the object's Sprite. setPointer() only stores the flags, so a change shows at the next
 * refresh().
 */
#include "engine/ui/button.h"

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"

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
    // A held press moved off the button reads Normal, and Pressed again once the pointer returns.
    if (pressed_ && over_) return State::Pressed;
    if (over_ && !pressed_) return State::Hover;
    return State::Normal;
}

void Button::setPointer(bool over, bool pressed) {
    over_ = over;
    pressed_ = pressed;
}

void Button::onCreated() {
    if (UiModule* ui = engine().module<UiModule>()) ui->track(*this);
    // Content that names no normal picture keeps the one the Sprite was given.
    if (Sprite* s = sprite(); s && normalSprite.empty()) normalSprite = s->spriteName;
    refresh();
}

Sprite* Button::sprite() {
    // Refreshed every frame: look the Sprite up only when the object's components changed.
    std::size_t count = object().components().size();
    bool lost = hadSprite_ && (!sprite_ || sprite_->isDestroyPending());
    // A lost Sprite is looked up at once; after a failed search, only a changed component count
    // starts another.
    if (lost || (!hadSprite_ && count != componentsSeen_)) {
        sprite_ = object().getComponent<Sprite>();
        hadSprite_ = static_cast<bool>(sprite_);
        componentsSeen_ = count;
    }
    return sprite_.get();
}

void Button::refresh() {
    Sprite* s = sprite();
    if (!s) return;
    State st = state();
    const std::string* name = &normalSprite;
    if (st == State::Hover && !hoverSprite.empty()) name = &hoverSprite;
    if (st == State::Pressed && !pressedSprite.empty()) name = &pressedSprite;
    // Empty here means normalSprite is empty too, so the Sprite keeps its current picture.
    if (!name->empty()) s->spriteName = *name;
    // Set on every refresh, overwriting a tint given to the Sprite elsewhere.
    s->setTint(st == State::Disabled ? disabledTint : Color{});
}

void Button::describe(nlohmann::json& out) const { out["state"] = buttonStateName(state()); }

}  // namespace eng
