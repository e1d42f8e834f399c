/*
 * Advances a raw progress value by scaled frame time and hands its eased form to the subclass
 * through show(). Direction is a sign on the step, so the same code plays both ways.
 */
#include "engine/ui/tweener.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace eng {

void Tweener::playForward() {
    direction_ = 1;
    setEnabled(true);
}

void Tweener::playReverse() {
    direction_ = -1;
    setEnabled(true);
}

void Tweener::resetToBeginning() {
    progress_ = 0;
    direction_ = 1;
    waited_ = 0;
    show();
}

void Tweener::onStart() { show(); }

void Tweener::onUpdate() {
    float dt = engine().time().deltaTime();
    if (dt <= 0) return;
    if (waited_ < delay) {
        waited_ += dt;
        if (waited_ < delay) return;
        // Only time past the delay is played: a delay of 0.5 with 0.4 waited and a frame of 0.3
        // leaves 0.2.
        dt = waited_ - delay;
    }
    bool finished = false;
    if (duration <= 0) {
        progress_ = direction_ > 0 ? 1.0f : 0.0f;
        finished = true;
    } else {
        progress_ += direction_ * dt / duration;
        switch (style) {
            case TweenStyle::Once:
                if (progress_ >= 1 || progress_ <= 0) {
                    progress_ = progress_ >= 1 ? 1.0f : 0.0f;
                    finished = true;
                }
                break;
            // Wraps in both directions: 1.25 becomes 0.25, and -0.25 becomes 0.75.
            case TweenStyle::Loop: progress_ -= std::floor(progress_); break;
            case TweenStyle::PingPong:
                // Reflect off both ends as often as a long frame crosses them.
                while (progress_ > 1 || progress_ < 0) {
                    // Going forward, 1.25 becomes 0.75 and the direction turns to -1.
                    progress_ = progress_ > 1 ? 2 - progress_ : -progress_;
                    direction_ = -direction_;
                }
                break;
        }
    }
    show();
    // Disabled only after show(), so the end value has been applied.
    if (finished) setEnabled(false);
}

void Tweener::describe(nlohmann::json& out) const {
    out["progress"] = progress_;
    out["forward"] = direction_ > 0;
}

}  // namespace eng
