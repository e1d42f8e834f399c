/*
 * Plays the capsule machine in its loaded scene, mostly through clicks on named objects, and reads
 * the results back from sprites, positions and logs. Coins and ownership must be stored before the
 * scene loads, because the controller takes them over when it starts; the test that changes them
 * later leaves for the title and comes back. A click on the machine body pays 50 coins and sets
 * off a timed sequence that ends with the result pop-up, whose close button brings the machine
 * back to idle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/drawable.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "game/capsules/gacha_controller.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

class GachaScene : public GameRun {
protected:
    void enter(int coins) {
        start("Title");
        frames(1);
        UserData::coinCount(coins);
        PrefsUtility::Save("key_is_first_gacha", 198);
        moveTo("Gacha");
        frames(2);
    }
    float alpha(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        EXPECT_NE(o, nullptr) << path;
        // A missing object fails the test and gives -1, a value no expected alpha has, instead of
        // ending the run on a null pointer.
        return o ? o->getComponent<eng::Sprite>()->alpha() : -1;
    }
    float scale(const std::string& path) { return engine().find(path)->localScale().x; }
    // Adding a half makes the cast round to the nearest frame: 1.2 s becomes 72 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST_F(GachaScene, ATapRunsTheWholeSequenceAndTheCloseReturnsToIdle) {
    enter(120);
    eng::LogCapture log;
    EXPECT_EQ(alpha("Canvas/Tap"), 1.0f);
    frames(36);  // the hint blinks: off for the second half of each second
    EXPECT_EQ(alpha("Canvas/Tap"), 0.0f);
    frames(30);
    EXPECT_EQ(alpha("Canvas/Tap"), 1.0f);
    EXPECT_EQ(scale("Canvas/ResultPopUp"), 0.0f);
    // Taken before the tap, as the height the capsule must be back at after the close.
    const eng::Vec3 capsule = engine().find("Canvas/Machine/Capsule")->localPosition();
    // A player's tap lands on the machine: nothing of the closed pop-up lies over it.
    eng::UiModule ui;
    eng::SceneObject* body = engine().find("Canvas/Machine/Body");
    auto point = ui.screenPointOf(*body);
    ASSERT_TRUE(point);
    eng::Drawable* top = eng::UiModule::hitTest(engine(), *point);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->object().path(), "Canvas/Machine/Body");

    click("Canvas/Machine/Body");
    EXPECT_EQ(UserData::coinCount(), 70);
    EXPECT_EQ(alpha("Canvas/Tap"), 0.0f);
    const int drawn = UserData::getCurrentPlayer();
    // The waits add up from the click: 1.2, then 3.2 more to 4.4, then 3.2 more to 7.6 s. Changing
    // one shifts the later checkpoints.
    seconds(1.2f);
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "playGachaMachine-AppendCallback(2)"));
    EXPECT_NEAR(engine().find("Canvas/Machine/Handle")->localEulerAngles().z, -90.0f, 0.01f);
    seconds(3.2f);  // 4.4 s: the pop-up is open
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "playGachaMachine-AppendCallback(4)"));
    EXPECT_FLOAT_EQ(scale("Canvas/ResultPopUp"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("Canvas/Dim"), 0.5f);
    EXPECT_EQ(engine().find("Canvas/ResultPopUp/Panel/Player")->getComponent<eng::Sprite>()->spriteName,
              "gacha_player_" + std::to_string(drawn));
    seconds(3.2f);  // 7.6 s: glow, badge and the close button are in
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "playGachaMachine-AppendCallback(7)"));
    EXPECT_EQ(alpha("Canvas/ResultPopUp/Panel/Glow"), 1.0f);
    EXPECT_EQ(alpha("Canvas/ResultPopUp/Panel/New"), 1.0f);
    EXPECT_GT(alpha("Canvas/ResultPopUp/Panel/Close"), 0.9f);

    // A second tap while the pop-up shows does nothing.
    click("Canvas/Machine/Body");
    EXPECT_EQ(UserData::coinCount(), 70);

    click("Canvas/ResultPopUp/Panel/Close");
    seconds(0.4f);
    EXPECT_EQ(scale("Canvas/ResultPopUp"), 0.0f);
    EXPECT_EQ(alpha("Canvas/Dim"), 0.0f);
    EXPECT_EQ(alpha("Canvas/Tap"), 1.0f);
    EXPECT_EQ(engine().find("Canvas/Machine/Handle")->localEulerAngles().z, 0.0f);
    EXPECT_EQ(engine().find("Canvas/Machine/Capsule")->localPosition().y, capsule.y);
    EXPECT_FALSE(GachaController::Instance()->isStartAnimation());

    // Paid from the remaining 70, which shows that the close freed the machine; the 20 left are
    // short of the 50 a draw needs.
    click("Canvas/Machine/Body");
    EXPECT_EQ(UserData::coinCount(), 20);
    seconds(7.6f);
    click("Canvas/ResultPopUp/Panel/Close");
    seconds(2.0f);
    EXPECT_EQ(alpha("Canvas/Tap"), 0.0f) << "20 coins: the hint stays hidden";
}

TEST_F(GachaScene, BackAndHomeLeaveTheMachine) {
    enter(0);
    // 20 frames take the button past its quarter-second back lock; Home below is clicked without
    // such a wait.
    frames(20);
    click("Canvas/Back");
    frames(1);
    EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "Title");
    moveTo("Gacha");
    click("Canvas/Home");
    frames(1);
    EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "Title");
}

// Opened first (--scene Gacha) there is no scene before it: back leads to the title.
TEST_F(GachaScene, BackFromAMachineOpenedFirstLeadsToTheTitle) {
    start("Gacha");
    frames(20);
    eng::LogCapture log;
    click("Canvas/Back");
    frames(1);
    EXPECT_EQ(SceneNavigator::Instance()->CurrentSceneName(), "Title");
    EXPECT_EQ(log.count(eng::LogLevel::Error, ""), 0);
}

TEST_F(GachaScene, CharacterTwoIsDrawnFurtherLeftUntilTheClose) {
    enter(50);
    // Only character 2 is left unowned, and not the first draw: a roll above 10 gives it.
    for (int i = 3; i <= GachaController::MAX_NUMBER_BALL; i++) UserData::setUnLockPlayer(i, true);
    // Reloading the scene starts a controller that sees the new ownership; the one already running
    // built its pools before the change.
    moveTo("Title");
    moveTo("Gacha");
    frames(2);
    eng::SceneObject* player = engine().find("Canvas/ResultPopUp/Panel/Player");
    // A copy, so it still serves as the reference after the reloads below, which replace the
    // object itself.
    const eng::Vec3 before = player->localPosition();
    GachaController* c = GachaController::Instance();
    ASSERT_NE(c, nullptr);
    c->changeBallSpriteFrame(2);
    EXPECT_FLOAT_EQ(player->localPosition().x, before.x - 20);
    EXPECT_EQ(player->getComponent<eng::Sprite>()->spriteName, "gacha_player_2");
    EXPECT_EQ(engine().find("Canvas/Machine/Capsule")->getComponent<eng::Sprite>()->spriteName,
              "gacha_capsule_1");

    // Through a real draw and close, the shift does not pile up.
    UserData::setUnLockPlayer(2, false);
    // Stores a value other than 2, so the loop below runs until a draw really gives 2.
    UserData::setCurrentPlayer(1);
    // Ends at the first seed that gives character 2, with that draw's sequence still running. Each
    // try refills the coins and reloads, as the previous tap left its draw in progress and a
    // controller reads the balance on start.
    for (std::uint64_t seed = 1; seed <= 50 && UserData::getCurrentPlayer() != 2; seed++) {
        engine().random().setSeed(seed);  // a roll of 10 or less gives an owned character instead
        UserData::coinCount(50);
        moveTo("Title");
        moveTo("Gacha");
        frames(2);
        player = engine().find("Canvas/ResultPopUp/Panel/Player");
        click("Canvas/Machine/Body");
    }
    ASSERT_EQ(UserData::getCurrentPlayer(), 2);
    EXPECT_FLOAT_EQ(player->localPosition().x, before.x - 20);
    seconds(7.6f);
    click("Canvas/ResultPopUp/Panel/Close");
    seconds(0.5f);
    EXPECT_FLOAT_EQ(player->localPosition().x, before.x);
}

}  // namespace
}  // namespace st::test
