/*
 * Turns the decorative capsules of the machine. The capsules are searched for again at the start
 * and on each wobble, so none are stored and ones added later take part too.
 */
#include "game/capsules/gacha_ball_script.h"

#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/sprite.h"

namespace st {

namespace {

void CollectBalls(eng::SceneObject& root, std::vector<eng::SceneObject*>& out) {
    for (eng::SceneObject* child : root.children()) {
        if (child->name() == GachaBallScript::BALL_NAME && child->getComponent<eng::Sprite>())
            out.push_back(child);
        // The search goes on below a match as well, so nested capsules are found at any depth.
        CollectBalls(*child, out);
    }
}

}  // namespace

void GachaBallScript::onStart() {
    std::vector<eng::SceneObject*> balls;
    CollectBalls(object(), balls);
    for (eng::SceneObject* ball : balls) {
        // Only z is replaced; the x and y angles stay as they were.
        eng::Vec3 e = ball->localEulerAngles();
        e.z = engine().random().range(0.0f, 180.0f);
        ball->setLocalEulerAngles(e);
    }
}

void GachaBallScript::onUpdate() {
    if (engine().input().keyPressedThisFrame("space")) Wobble();
}

void GachaBallScript::Wobble() {
    std::vector<eng::SceneObject*> balls;
    CollectBalls(object(), balls);
    auto& tweens = eng::TweenManager::of(engine());
    for (eng::SceneObject* ball : balls) {
        const eng::Vec3 at = ball->localEulerAngles();
        const float a = engine().random().range(-10.0f, 10.0f);
        const float b = engine().random().range(-10.0f, 10.0f);
        auto seq = tweens.sequence(ball);
        // The three turns run one after another, 1.5 seconds in all. The first two targets are
        // angles, not offsets: a capsule at 120 may turn to 5, then -8, then back to 120.
        seq->append(tweens.rotateLocal(*ball, {at.x, at.y, a}, 0.5f))
            .append(tweens.rotateLocal(*ball, {at.x, at.y, b}, 0.5f))
            .append(tweens.rotateLocal(*ball, at, 0.5f));
    }
}

}  // namespace st
