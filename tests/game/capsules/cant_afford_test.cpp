/*
 * Works the capsule machine with one coin too few and then with exactly its price. The coins are
 * set before the scene is entered; a refused play must leave them alone and shake the price, while
 * a paid one starts the animation and takes them all.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "game/capsules/gacha_controller.h"
#include "game/data/user/user_data.h"
#include "game/frame/shake_cue.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

class CantAfford : public GameRun {};

TEST_F(CantAfford, TheMachineWithTooFewCoinsShakesItsPriceAndSellsNothing) {
    UserData::coinCount(GachaController::GACHA_CONDITION_COIN - 1);
    start("Title");
    frames(1);
    moveTo("Gacha");
    frames(2);
    GachaController* machine = GachaController::Instance();
    ASSERT_NE(machine, nullptr);
    // The price under the machine's hint shakes.
    eng::SceneObject* plate = engine().find("Canvas/Tap/Price");
    ASSERT_NE(plate, nullptr);
    // Read before the first shake, as the place the price must return to exactly.
    const eng::Vec3 rest = plate->localPosition();

    machine->playGachaMachine();
    EXPECT_FALSE(machine->isStartAnimation());
    EXPECT_EQ(UserData::coinCount(), GachaController::GACHA_CONDITION_COIN - 1);
    ShakeCue* cue = plate->getComponent<ShakeCue>();
    ASSERT_NE(cue, nullptr);
    EXPECT_TRUE(cue->isPlaying());
    // Few enough frames to be still in mid-shake, with the price off its place.
    frames(4);
    EXPECT_NE(plate->localPosition().x, rest.x);
    // Tapped again mid-shake, it shakes about the same resting place.
    machine->playGachaMachine();
    frames(40);
    EXPECT_FALSE(cue->isPlaying());
    EXPECT_EQ(plate->localPosition().x, rest.x);
    EXPECT_EQ(plate->localPosition().y, rest.y);
    EXPECT_EQ(UserData::coinCount(), GachaController::GACHA_CONDITION_COIN - 1);

    // With enough coins the machine turns and no cue is due.
    UserData::coinCount(GachaController::GACHA_CONDITION_COIN);
    moveTo("Gacha");
    frames(2);
    // The scene was entered again, so the machine is looked up anew instead of reusing the earlier
    // pointer.
    machine = GachaController::Instance();
    machine->playGachaMachine();
    EXPECT_TRUE(machine->isStartAnimation());
    EXPECT_EQ(UserData::coinCount(), 0);
    eng::SceneObject* plate2 = engine().find("Canvas/Coin");
    // Neither the object nor a cue on it has to exist: no cue counts as no shake.
    ShakeCue* cue2 = plate2 ? plate2->getComponent<ShakeCue>() : nullptr;
    EXPECT_TRUE(!cue2 || !cue2->isPlaying());
}

}  // namespace
}  // namespace st::test
