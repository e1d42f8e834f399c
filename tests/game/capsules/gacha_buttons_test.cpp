/*
 * Checks the machine's exit button and the tilting of its capsules, with time stepped in frames at
 * 60 a second. The fixture starts an earlier scene, moves to the machine and only then adds the
 * button, so a click has somewhere to return to. The page stored in UserData is remapped during
 * that return. The capsule test needs no machine: it builds its own object tree and lets the
 * script work on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"
#include "game/capsules/gacha_ball_script.h"
#include "game/capsules/gacha_button.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

class GachaButtons : public GameRun {
protected:
    /// On the capsule machine, come from `from`, with a fresh GachaButton.
    GachaButton* enterFrom(const std::string& from) {
        start(from);
        frames(1);
        moveTo("Gacha");
        buttons_ = engine().createObject("GachaButtons")->addComponent<GachaButton>();
        return buttons_;
    }
    std::string scene() { return SceneNavigator::Instance()->CurrentSceneName(); }

    GachaButton* buttons_ = nullptr;
};

TEST_F(GachaButtons, BackIsIgnoredForAQuarterSecondThenReturns) {
    GachaButton* b = enterFrom("ModeSelect");
    frames(14);  // 0.233 s
    ASSERT_LT(b->timeCount(), GachaButton::BACK_LOCK_SECONDS);
    b->OnBackToPrevSceneClick();
    frames(1);
    EXPECT_EQ(scene(), "Gacha");
    // With the frame run after the ignored click this makes 17 frames, 0.283 s, so the lock has
    // just passed; the refused click did not restart the count.
    frames(2);
    ASSERT_GE(b->timeCount(), GachaButton::BACK_LOCK_SECONDS);
    b->OnBackToPrevSceneClick();
    frames(1);
    EXPECT_EQ(scene(), "ModeSelect");
}

TEST_F(GachaButtons, ReturnPageMapsOpeningStatesToShownOnes) {
    const int expected[8] = {0, 0, 3, 3, 4, 7, 6, 7};
    for (int page = 0; page < 8; page++) EXPECT_EQ(GachaButton::MapReturnPage(page), expected[page]) << page;

    // Through the stored state on a real back.
    GachaButton* b = enterFrom("Title");
    UserData::setCurrentScene(5);
    // 20 frames are 0.333 s, past the back lock, without which the click would be ignored.
    frames(20);
    b->OnBackToPrevSceneClick();
    frames(1);
    EXPECT_EQ(UserData::getCurrentScene(), 7);
    EXPECT_EQ(scene(), "Title");
}

TEST_F(GachaButtons, CapsulesStartTiltedAndWobbleBackOnSpace) {
    start("Title");
    frames(1);
    eng::SceneObject* holder = engine().createObject("Balls");
    eng::SceneObject* glass = engine().createObject("Glass", holder);
    eng::SceneObject* balls[3];
    for (eng::SceneObject*& ball : balls) {
        ball = engine().createObject(GachaBallScript::BALL_NAME, glass);
        ball->addComponent<eng::Sprite>();
    }
    eng::SceneObject* other = engine().createObject("Other", holder);
    other->addComponent<eng::Sprite>();
    eng::SceneObject* bare = engine().createObject(GachaBallScript::BALL_NAME, holder);  // no sprite
    // The script goes on last, when the tree it searches is complete. The capsules sit two levels
    // below it, so a search of direct children would miss them.
    holder->addComponent<GachaBallScript>();
    frames(1);

    float start[3];
    for (int i = 0; i < 3; i++) {
        start[i] = balls[i]->localEulerAngles().z;
        EXPECT_GE(start[i], 0.0f);
        EXPECT_LE(start[i], 180.0f);
    }
    EXPECT_FALSE(start[0] == start[1] && start[1] == start[2]) << "each capsule draws its own tilt";
    EXPECT_EQ(other->localEulerAngles().z, 0.0f);
    EXPECT_EQ(bare->localEulerAngles().z, 0.0f);

    engine().input().pressKey("space");
    frames(30);  // the first half-second leg: within 10 degrees of upright
    for (int i = 0; i < 3; i++) {
        const float z = balls[i]->localEulerAngles().z;
        EXPECT_GE(z, -10.0f);
        EXPECT_LE(z, 10.0f);
    }
    // Now 92 frames, about 1.53 s, after the key: each capsule is back at its own first tilt, not
    // at zero.
    frames(62);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(balls[i]->localEulerAngles().z, start[i], 0.01f);
}

}  // namespace
}  // namespace st::test
