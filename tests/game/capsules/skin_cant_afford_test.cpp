/*
 * Brings up the collection scene through the play harness and checks what clicking a skin cell
 * does for different coin counts and ownership. Each test sets the coins, calls enterSkins, finds
 * the cell by its path and calls the click handler directly. It then compares the popup, the price
 * label's position, the number of thuds playing and the saved user data.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "game/capsules/collection_button.h"
#include "game/capsules/skin_button.h"
#include "game/capsules/skin_rule.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/frame/shake_cue.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

/// The skin tab of the real collection scene, headless.
class SkinCantAfford : public TowerPlayRun {
protected:
    // Can be called again within one test: the engine starts only when MainManager is absent, and
    // a call made from Collection goes back through Title to enter it anew. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void enterSkins() {
        if (!engine().find("MainManager")) {
            start();
            PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        }
        if (sceneName() != "Title") moveTo("Title");
        moveTo("Collection");
        frames(2);
        ASSERT_EQ(sceneName(), "Collection");
        eng::SceneObject* tab = engine().find("Canvas/Tabs/TabSkin");
        ASSERT_NE(tab, nullptr);
        tap(*tab);
        frames(1);
    }
    eng::SceneObject* cell(int skin) {
        return engine().find("Canvas/Contents/Skins/Cells/Skin" + std::to_string(skin));
    }
    bool popupShown() {
        eng::SceneObject* o = engine().find("Canvas/Popup");
        return o && o->activeInHierarchy();
    }
};

TEST_F(SkinCantAfford, ANotOwnedSkinWithTooFewCoinsShakesItsPriceAndSellsNothing) {
    // The two ends of the range that is too poor: no coins at all, and one coin short of the
    // price.
    for (int coins : {0, SkinRule::PRICE - 1}) {
        SCOPED_TRACE(coins);
        UserData::coinCount(coins);
        enterSkins();
        eng::SceneObject* skin = cell(4);
        ASSERT_NE(skin, nullptr);
        ASSERT_FALSE(UserData::isUnlockSkin(4));
        eng::SceneObject* price = findDescendant(*skin, "Price");
        ASSERT_NE(price, nullptr);
        ASSERT_TRUE(price->activeInHierarchy());
        const eng::Vec3 rest = price->localPosition();
        const int lastSkin = UserData::getLastUseSkin();
        // Taken before the click and compared as a difference, because both passes of the loop run
        // in the same fixture.
        const int thuds = playing(AudioName::SE_BOUND);

        skin->getComponent<SkinButton>()->OnBallFrameClick();
        EXPECT_FALSE(popupShown()) << "no offer without the coins";
        EXPECT_EQ(playing(AudioName::SE_BOUND), thuds + 1);
        ShakeCue* cue = price->getComponent<ShakeCue>();
        ASSERT_NE(cue, nullptr);
        EXPECT_TRUE(cue->isPlaying());
        frames(4);
        // Sampled mid-shake, 4 frames in; after 40 more the label must be back at exactly its old
        // position, with no drift left over.
        EXPECT_NE(price->localPosition().x, rest.x);
        frames(40);
        EXPECT_FALSE(cue->isPlaying());
        EXPECT_EQ(price->localPosition().x, rest.x);
        EXPECT_EQ(price->localPosition().y, rest.y);

        EXPECT_FALSE(popupShown());
        EXPECT_EQ(UserData::coinCount(), coins);
        EXPECT_FALSE(UserData::isUnlockSkin(4));
        EXPECT_EQ(UserData::getLastUseSkin(), lastSkin);
    }
}

TEST_F(SkinCantAfford, NoCueWhenTheSkinIsAffordableOrOwned) {
    UserData::coinCount(SkinRule::PRICE);
    enterSkins();
    eng::SceneObject* skin = cell(4);
    ASSERT_NE(skin, nullptr);
    skin->getComponent<SkinButton>()->OnBallFrameClick();
    EXPECT_TRUE(popupShown()) << "the offer opens with the price in hand";
    eng::SceneObject* price = findDescendant(*skin, "Price");
    ASSERT_NE(price, nullptr);
    ShakeCue* cue = price->getComponent<ShakeCue>();
    // The label may have no ShakeCue at all here, so an absent cue and an idle one both pass.
    EXPECT_TRUE(!cue || !cue->isPlaying());
    EXPECT_EQ(playing(AudioName::SE_BOUND), 0);

    // An owned skin is chosen whatever the coins.
    UserData::coinCount(0);
    eng::SceneObject* owned = cell(1);
    ASSERT_NE(owned, nullptr);
    ASSERT_TRUE(UserData::isUnlockSkin(1));
    owned->getComponent<SkinButton>()->OnBallFrameClick();
    EXPECT_EQ(UserData::getLastUseSkin(), 1);
    EXPECT_EQ(playing(AudioName::SE_BOUND), 0);
    EXPECT_EQ(UserData::coinCount(), 0);
}

}  // namespace
}  // namespace st::test
