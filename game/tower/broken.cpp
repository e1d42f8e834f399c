#include "game/tower/broken.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/tower/numbered_picture.h"

namespace st {

void Broken::onStart() {
    _animFrame = 0;
    _animTime = 0;
    ChangeFrame();
}

void Broken::onUpdate() {
    if (_animFrame == 0) return;
    _animTime += engine().time().deltaTime();
    // One picture per frame at most: a long frame does not skip pictures, it only shortens the
    // effect's tail.
    if (_animTime <= kFrameSeconds) return;
    _animTime -= kFrameSeconds;
    ChangeFrame();
}

void Broken::ChangeFrame() {
    _animFrame += 1;
    if (_animFrame == kFrameCount + 1) {
        object().destroy();
        return;
    }
    ShowNumberedPicture(*this, "Broken", "main_block_effect_", _animFrame);
}

void Broken::describe(nlohmann::json& out) const {
    out["_animFrame"] = _animFrame;
    out["_animTime"] = _animTime;
}

}  // namespace st
