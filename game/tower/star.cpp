#include "game/tower/star.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/alpha_tweener.h"
#include "game/tower/numbered_picture.h"

namespace st {

void Star::onStart() {
    _animFrame = 1;
    _animTime = 0;
    ChangeFrame();
}

void Star::onUpdate() {
    if (_animFrame == 0) return;
    _animTime += engine().time().deltaTime();
    if (_animTime <= kCycleSeconds) return;
    _animTime -= kCycleSeconds;
    if (auto* tween = alphaTween()) tween->playForward();
    // No owner, so hiding the field by day does not lose a change already under way (the field
    // would come back dimmed); the handle keeps the call off a star that has gone.
    eng::Ref<Star> self(this);
    eng::TweenManager::of(engine()).sequence()->appendInterval(kChangeDelaySeconds).appendCallback([self] {
        if (self) self->ChangeFrame();
    });
}

void Star::ChangeFrame() {
    _animFrame += 1;
    if (auto* tween = alphaTween()) tween->playReverse();
    if (_animFrame > 3) _animFrame = 1;
    ShowNumberedPicture(*this, "Star", "main_back_star_", _animFrame);
}

eng::AlphaTweener* Star::alphaTween() {
    auto* tween = object().getComponent<eng::AlphaTweener>();
    if (!tween && !reportedNoTween_) {
        reportedNoTween_ = true;
        eng::Log::warning("Star " + eng::inQuotes(object().path()) +
                          ": no AlphaTweener; the field does not fade");
    }
    return tween;
}

void Star::describe(nlohmann::json& out) const {
    out["_animFrame"] = _animFrame;
    out["_animTime"] = _animTime;
}

}  // namespace st
