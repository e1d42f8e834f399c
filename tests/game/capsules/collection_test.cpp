/*
 * Plays the collection scene by tapping its cells, tabs and pop-up, and checks the pictures shown,
 * the saved data and the sounds. enter() brings the game to the scene, press() taps an object and
 * runs a frame, and the small readers turn a path below Canvas into a picture name, an alpha or a
 * visibility. Tests set coins and ownership through UserData and compare what the screen shows
 * with what was stored. The last one goes on into a play to see the chosen skin on the blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/capsules/collection_button.h"
#include "game/capsules/skin_popup.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/tower/tile_sprite.h"
#include "tests/game/tower/tower_play_support.h"
#include "tests/support/save_journal.h"

namespace st::test {
namespace {

/// The real collection scene, headless with a renderer so that taps land where the cells are drawn.
class Collection : public TowerPlayRun {
protected:
    /// Opens the collection from `from` (reached first, as the player would).
    void enter(const std::string& from = "Title") {
        // Starts the game on the first call alone; a later enter() in the same test keeps the
        // engine and what was saved.
        if (!engine().find("MainManager")) {
            start();
            PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        }
        if (sceneName() != from) moveTo(from);
        moveTo("Collection");
        frames(2);
        ASSERT_EQ(sceneName(), "Collection");
        // Takes the plugin calls made on the way here, so flurry() later tells of the test's own
        // actions.
        plugin().take();
    }
    // Reports a missing object as a failure, whereas shown() below takes missing and hidden alike
    // as false.
    eng::SceneObject* at(const std::string& path) {
        eng::SceneObject* o = engine().find("Canvas/" + path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find("Canvas/" + path);
        return o && o->activeInHierarchy();
    }
    eng::Sprite* sprite(const std::string& path) {
        eng::SceneObject* o = at(path);
        return o ? o->getComponent<eng::Sprite>() : nullptr;
    }
    std::string picture(const std::string& path) {
        eng::Sprite* s = sprite(path);
        return s ? s->spriteName : "";
    }
    float alpha(const std::string& path) {
        eng::Sprite* s = sprite(path);
        // -1 lies outside the range of an alpha, so a missing sprite cannot pass for a hidden or a
        // shown icon.
        return s ? s->alpha() : -1;
    }
    static std::string cell(int i) { return "Contents/Characters/Grid/Cell" + std::to_string(i); }
    static std::string skin(int s) { return "Contents/Skins/Cells/Skin" + std::to_string(s); }
    void press(const std::string& path) {
        eng::SceneObject* o = at(path);
        ASSERT_NE(o, nullptr);
        // A hidden object cannot be tapped by a player, so pressing one is a mistake in the test.
        // The ASSERT ends press() alone; the test itself goes on.
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        tap(*o);
        frames(1);
    }
};

TEST_F(Collection, EveryCellShowsOwnershipSelectionAndTheMissionLevel) {
    // A fresh install: character 1 only, and it is the one selected.
    enter();
    EXPECT_EQ(picture(cell(1) + "/PlayerFrame"), "main_player_1");
    EXPECT_EQ(alpha(cell(1) + "/SelectedIcon"), 1.0f);
    EXPECT_EQ(picture(cell(49) + "/PlayerFrame"), "collection_blank");
    // Cell 49 is the first mission character and belongs to stage 7: the level is the id less 42.
    EXPECT_EQ(at(cell(49) + "/Level")->getComponent<eng::Label>()->text, "Lv 7");

    // A mix on purpose: an ordinary character, one that comes with a skin (47), and the first and
    // last mission characters.
    const std::vector<int> owned = {1, 5, 47, 49, 63};
    for (int i : owned) UserData::setUnLockPlayer(i, true);
    UserData::setLastUsePlayer(47);
    UserData::setUnLockStage(7, true);
    // The scene is entered again through the title, so its cells are built from the data just
    // stored.
    enter();
    for (int i = 1; i <= 63; i++) {
        SCOPED_TRACE(i);
        const bool isOwned = std::find(owned.begin(), owned.end(), i) != owned.end();
        EXPECT_EQ(picture(cell(i) + "/PlayerFrame"),
                  isOwned ? "main_player_" + std::to_string(i) : "collection_blank");
        EXPECT_EQ(picture(cell(i)), isOwned ? "collection_cell" : "collection_frame");
        EXPECT_EQ(alpha(cell(i) + "/SelectedIcon"), i == 47 ? 1.0f : 0.0f);
        eng::SceneObject* level = engine().find("Canvas/" + cell(i) + "/Level");
        // Only mission characters carry a level, shown until their stage is cleared.
        EXPECT_EQ(level != nullptr, i >= 49);
        if (!level) continue;
        // Character 49 hides its level because stage 7 was cleared above. 63 is owned but its
        // stage is not cleared, so it still shows "Lv 21": owning a character does not hide the
        // level.
        EXPECT_EQ(level->activeSelf(), i != 49);
        if (i != 49) {
            EXPECT_EQ(level->getComponent<eng::Label>()->text, "Lv " + std::to_string(i - 42));
        }
    }
}

TEST_F(Collection, ATapChoosesAnOwnedCharacterAndALockedOneOnlySounds) {
    UserData::setUnLockPlayer(5, true);
    enter();
    press(cell(5));
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    // Read from the disk right after the tap: the choice is saved at once, under both keys,
    // without waiting for a scene change.
    EXPECT_EQ(onDisk().getInt("key_current_character", -1), 5);
    EXPECT_EQ(onDisk().getInt("key_last_player", -1), 5);
    EXPECT_EQ(alpha(cell(5) + "/SelectedIcon"), 1.0f);
    EXPECT_EQ(alpha(cell(1) + "/SelectedIcon"), 0.0f);

    // Lets the first tap's sound end, so that the count of 1 below belongs to the locked cell's
    // tap.
    frames(30);
    press(cell(2));
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_EQ(UserData::getCurrentPlayer(), 5);
    EXPECT_EQ(UserData::getLastUsePlayer(), 5);
    EXPECT_EQ(alpha(cell(2) + "/SelectedIcon"), 0.0f);
    EXPECT_EQ(alpha(cell(5) + "/SelectedIcon"), 1.0f);
}

TEST_F(Collection, BackShowsAgainTheModeSelectPageThatWasLeft) {
    struct Case {
        int request;
        const char* page;
    };
    // Requests as the title, the challenge button and the mission button make them.
    const Case cases[] = {{0, "Canvas/Mode"}, {1, "Canvas/Challenge"}, {4, "Canvas/Mission"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        if (!engine().find("MainManager")) start();
        // Set before the move, since the mode select scene opens the page that this request asks
        // for.
        UserData::setCurrentScene(c.request);
        moveTo("ModeSelect");
        frames(2);
        ASSERT_TRUE(engine().find(c.page)->activeInHierarchy());
        enter("ModeSelect");
        press("Back");
        frames(2);
        EXPECT_EQ(sceneName(), "ModeSelect");
        EXPECT_TRUE(engine().find(c.page)->activeInHierarchy());
    }
    // Other numbers pass unchanged; from the title, back is the title.
    const int pages[] = {0, 3, 4, 6, 7};
    for (int page : pages) {
        SCOPED_TRACE(page);
        EXPECT_EQ(CollectionButton::ReturnPage(page), page);
    }
    enter("Title");
    // Set after entering from the title, to show that Back goes by the scene the player came from
    // and leaves the request as it was.
    UserData::setCurrentScene(4);
    press("Back");
    EXPECT_EQ(sceneName(), "Title");
    EXPECT_EQ(UserData::getCurrentScene(), 4);
}

TEST_F(Collection, TheTabsShowOneContentAndLightTheirPicture) {
    enter();
    // Each tab has two pictures, the one to tap and the lit "On" one; exactly one of the pair
    // shows, opposite to the other tab's pair.
    auto expectTab = [&](bool skins) {
        EXPECT_EQ(shown("Contents/Characters"), !skins);
        EXPECT_EQ(shown("Contents/Skins"), skins);
        EXPECT_EQ(shown("Tabs/TabCharacter"), skins);
        EXPECT_EQ(shown("Tabs/TabCharacterOn"), !skins);
        EXPECT_EQ(shown("Tabs/TabSkin"), !skins);
        EXPECT_EQ(shown("Tabs/TabSkinOn"), skins);
    };
    expectTab(false);
    press("Tabs/TabSkin");
    expectTab(true);
    frames(1);
    EXPECT_EQ(picture(skin(1) + "/PlayerFrame"), "stage1_set");
    EXPECT_EQ(picture(skin(2) + "/PlayerFrame"), "stage2_blank");
    press("Tabs/TabCharacter");
    expectTab(false);
}

TEST_F(Collection, BuyingASkinPaysGrantsItsCharacterAndSelectsBoth) {
    // A skin costs 200, so 250 coins pay for one and leave 50, too few for another.
    UserData::coinCount(250);
    enter();
    press("Tabs/TabSkin");
    EXPECT_TRUE(shown(skin(3) + "/Price"));
    // A tint of 1 marks a price the player can pay; the grey of a price out of reach is 0.5.
    EXPECT_EQ(sprite(skin(3) + "/Price")->tint().r, 1.0f);
    press(skin(3));
    ASSERT_TRUE(shown("Popup"));
    EXPECT_EQ(at("Popup")->getComponent<SkinPopup>()->skinId, 3);
    const auto journal = prefsFile().parent_path() / "purchase.jsonl";
    // The journal is on just for the tap on Yes, so the saves counted below are those of the
    // purchase; the empty path afterwards ends it.
    eng::PrefStore::of(engine()).setJournal(journal);
    press("Popup/Yes");
    eng::PrefStore::of(engine()).setJournal({});
    EXPECT_FALSE(shown("Popup"));
    EXPECT_EQ(UserData::coinCount(), 50);
    // The reported number is one below the skin's id: skin 3 gives 2.
    EXPECT_EQ(flurry(), std::vector<std::string>{"reportToFlurry(StageUnlock_2)"});
    // One save: the price, the skin and its character are on the disk together or not at all.
    std::vector<nlohmann::json> saves = eng::test::savesBegun(journal);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(eng::test::savedInt(saves[0], UserData::COIN_COUNT_KEY), 50);
    EXPECT_EQ(eng::test::savedInt(saves[0], "key_skin_isunlock_index_3"), 1);
    EXPECT_EQ(eng::test::savedInt(saves[0], "key_character_isunlock_index_47"), 1);
    EXPECT_EQ(eng::test::savedInt(saves[0], "key_current_character"), 47);
    EXPECT_EQ(onDisk().getInt("key_skin_isunlock_index_3", 0), 1);
    EXPECT_EQ(onDisk().getInt("key_last_skin", -1), 3);
    EXPECT_TRUE(UserData::isUnlockPlayer(47));
    EXPECT_EQ(onDisk().getInt("key_current_character", -1), 47);
    EXPECT_EQ(onDisk().getInt("key_last_player", -1), 47);
    frames(1);
    EXPECT_EQ(picture(skin(3) + "/PlayerFrame"), "stage3_set");
    EXPECT_EQ(alpha(skin(3) + "/SelectedIcon"), 1.0f);
    EXPECT_EQ(alpha(skin(1) + "/SelectedIcon"), 0.0f);
    EXPECT_FALSE(shown(skin(3) + "/Price"));
    EXPECT_EQ(alpha(skin(3) + "/NotiSkin"), 0.0f);
    // 50 coins left: the other prices grey out and a tap only sounds.
    EXPECT_EQ(sprite(skin(2) + "/Price")->tint().r, 0.5f);
    press(skin(2));
    EXPECT_FALSE(shown("Popup"));
    EXPECT_EQ(UserData::coinCount(), 50);

    // An owned skin is chosen with a tap, nothing paid.
    press(skin(1));
    EXPECT_EQ(UserData::getLastUseSkin(), 1);
    EXPECT_EQ(UserData::coinCount(), 50);
    EXPECT_EQ(alpha(skin(1) + "/SelectedIcon"), 1.0f);
    EXPECT_EQ(alpha(skin(3) + "/SelectedIcon"), 0.0f);
    // Choosing an owned skin changes the skin alone; the character that came with skin 3 stays
    // selected.
    EXPECT_EQ(UserData::getCurrentPlayer(), 47);
}

TEST_F(Collection, TheOfferIsRefusedWithNoOrWhenTheCoinsWentMeanwhile) {
    UserData::coinCount(200);
    enter();
    press("Tabs/TabSkin");
    press(skin(4));
    ASSERT_TRUE(shown("Popup"));
    // Waits out the sound of the tap that opened the offer, so the two sounds counted below come
    // from No.
    frames(30);
    press("Popup/No");
    EXPECT_FALSE(shown("Popup"));
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 2) << "the button's own sound, then one more";
    EXPECT_EQ(UserData::coinCount(), 200);
    EXPECT_FALSE(UserData::isUnlockSkin(4));

    press(skin(4));
    // The coins fall one short of the price while the offer is open, so Yes has to check them
    // again: nothing is paid, unlocked or reported.
    UserData::coinCount(199);
    press("Popup/Yes");
    EXPECT_FALSE(shown("Popup"));
    EXPECT_EQ(UserData::coinCount(), 199);
    EXPECT_FALSE(UserData::isUnlockSkin(4));
    EXPECT_FALSE(UserData::isUnlockPlayer(48));
    EXPECT_EQ(flurry(), std::vector<std::string>{});
}

TEST_F(Collection, TheNextPlaysBlocksWearTheChosenSkin) {
    UserData::coinCount(200);
    enter();
    press("Tabs/TabSkin");
    press(skin(2));
    press("Popup/Yes");
    ASSERT_EQ(UserData::getLastUseSkin(), 2);
    // Mode and stage are set explicitly, so the play does not depend on an earlier choice.
    UserData::setCurrentGameMode(0);
    UserData::setCurrentGameStage(0);
    moveTo("Game");
    frames(2);
    TileSprite* block = engine().findFirst<TileSprite>();
    ASSERT_NE(block, nullptr);
    // The skin's id is part of the picture's name, so skin 2 gives names that begin with
    // "main_block_2_".
    EXPECT_TRUE(block->object().getComponent<eng::Sprite>()->spriteName.starts_with("main_block_2_"))
        << block->object().getComponent<eng::Sprite>()->spriteName;
}

}  // namespace
}  // namespace st::test
