/*
 * Steps the title scene frame by frame inside the test and checks what it stores, shows and calls.
 * A test sets user data or preferences, enters the scene, clicks objects by path, and then reads
 * back the scene name, the preferences on disk or the recorded plugin calls. Data set before
 * enter() is what the title finds when it starts; data set later has to be picked up by a running
 * title. Calls recorded earlier are taken away before a step whose own calls are to be compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/render/render_module.h"
#include "engine/ui/sprite.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/settings/game_type.h"
#include "game/screens/title_controller.h"
#include "tests/game/screens/ui_run.h"
#include "tests/support/read_file.h"
#include "tests/support/test_pictures.h"

namespace st::test {
namespace {

using Calls = std::vector<std::string>;
using eng::test::Picture;
using eng::test::readFile;
using eng::test::readPng;
using eng::test::Rgba;

class TitleTest : public UiRun {
protected:
    // The controller and the objects below are looked up on every call, because a move to another
    // scene and back replaces them. The coin and badge helpers use the result unchecked, so the
    // title must be the current scene.
    TitleController* controller() { return engine().findFirst<TitleController>(); }
    std::string coinText() { return engine().find("Canvas/Coin/Label")->getComponent<eng::Label>()->text; }
    float badgeAlpha() { return engine().find("Canvas/Gacha/Badge")->getComponent<eng::Sprite>()->alpha(); }
    std::string scene() { return SceneNavigator::Instance()->CurrentSceneName(); }
    /// The characters among those that skins 2 to 4 used to bring and bring now that are unlocked.
    static std::set<int> swappedUnlocked() {
        std::set<int> out;
        // The first three are the old characters of skins 2, 3 and 4, the last three the new ones
        // in the same order: skin 3 had 38 and now has 47.
        for (int c : {37, 38, 39, 46, 47, 48})
            if (UserData::isUnlockPlayer(c)) out.insert(c);
        return out;
    }
};

TEST_F(TitleTest, TheUnlockMigrationSwapsTheCharactersOfOwnedSkinsOncePerInstallation) {
    // Skins and characters are those unlocked before the migration; last and current are the
    // characters last used and now chosen, which must follow a swap.
    struct Case {
        const char* what;
        std::set<int> skins, characters;
        int last, current;
        bool migratedBefore;
        std::set<int> charactersAfter;
        int lastAfter, currentAfter;
    };
    // In the fourth row skin 4 is owned, so 39 becomes 48. Skin 2 is not, so 37 stays unlocked and
    // stays the last used one, and the current character 5 belongs to no swap.
    const Case cases[] = {
        {"a fresh installation", {}, {}, 1, 1, false, {}, 1, 1},
        {"skin 3 with character 38 in use", {3}, {38}, 38, 38, false, {47}, 47, 47},
        {"skins 2 and 4, the old characters used apart", {2, 4}, {37, 39}, 37, 39, false, {46, 48}, 46, 48},
        {"skin 4 only: character 37 of locked skin 2 stays", {4}, {37, 39}, 37, 5, false, {37, 48}, 37, 5},
        {"a second launch", {3}, {38}, 38, 38, true, {38}, 38, 38},
    };
    // Entering the title runs the migration itself, so it comes before the loop, where each row
    // clears the store and calls the migration directly.
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also wipes the mark that the previous row's migration left; with it in place the next
        // row would swap nothing.
        PrefsUtility::Store().deleteAll();
        for (int s : c.skins) UserData::setUnLockSkin(s, true);
        for (int ch : c.characters) UserData::setUnLockPlayer(ch, true);
        UserData::setLastUsePlayer(c.last);
        UserData::setCurrentPlayer(c.current);
        if (c.migratedBefore) UserData::setIsFirstVersion();

        TitleController::MigrateUnlocks();

        EXPECT_EQ(swappedUnlocked(), c.charactersAfter);
        EXPECT_EQ(UserData::getLastUsePlayer(), c.lastAfter);
        EXPECT_EQ(UserData::getCurrentPlayer(), c.currentAfter);
        EXPECT_FALSE(UserData::isFirstVersion());
        // The default of 1 makes a key that never reached the disk fail.
        EXPECT_EQ(onDisk().getInt("key_is_first_Version", 1), 0) << "written out at once";
    }
}

TEST_F(TitleTest, TheTitleMigratesWhenItStartsAndNeverOnALaterVisit) {
    UserData::setUnLockSkin(3, true);
    UserData::setUnLockPlayer(38, true);
    UserData::setCurrentPlayer(38);
    enter();
    EXPECT_EQ(swappedUnlocked(), (std::set<int>{47}));
    EXPECT_EQ(UserData::getCurrentPlayer(), 47);

    // Character 38 won again in the capsule machine and chosen: the next title leaves it alone.
    UserData::setUnLockPlayer(38, true);
    UserData::setCurrentPlayer(38);
    // Leaving and coming back starts a new title, which must find the migration already done. 47
    // is still there from the first visit and 38 stays beside it.
    moveTo("Gacha");
    moveTo("Title");
    frames(1);
    EXPECT_EQ(swappedUnlocked(), (std::set<int>{38, 47}));
    EXPECT_EQ(UserData::getCurrentPlayer(), 38);
}

TEST_F(TitleTest, TheCoinsAndTheDrawBadgeFollowEveryChangeWhileTheTitleShows) {
    // One coin short of the 50 at which the badge appears, so a single coin more has to change
    // both label and badge.
    UserData::coinCount(49);
    enter();
    EXPECT_EQ(coinText(), "49");
    EXPECT_EQ(badgeAlpha(), 0.0f);

    // Every frame, not on a timer: even with the game clock stopped.
    engine().time().setTimeScale(0);
    UserData::coinCount(50);
    frames(1);
    EXPECT_EQ(coinText(), "50");
    EXPECT_EQ(badgeAlpha(), 1.0f);
    // The controller's remembered amount must move together with the label.
    EXPECT_EQ(controller()->_oldCoin, 50);

    UserData::coinCount(12345);
    frames(1);
    EXPECT_EQ(coinText(), "12345");
    EXPECT_EQ(badgeAlpha(), 1.0f);
    UserData::coinCount(0);
    frames(1);
    EXPECT_EQ(coinText(), "0");
    EXPECT_EQ(badgeAlpha(), 0.0f);
}

TEST_F(TitleTest, TheFirstStartGoesIntoTheTutorialPlayAndEveryLaterOneToTheModePage) {
    enter();
    // Any page but 0 will do: it shows that the first start leaves the page alone, while the later
    // starts write 0.
    UserData::setCurrentScene(5);
    click("Canvas/Start");
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_EQ(UserData::getCurrentScene(), 5) << "the way into the play leaves mode select's page";
    // One frame carries out the change of scene; the second lets the play begin, which is what
    // clears the tutorial flag.
    frames(1);
    ASSERT_EQ(scene(), "Game");
    frames(1);
    EXPECT_FALSE(PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true)) << "the tutorial play began";

    for (int visit = 0; visit < 2; visit++) {
        SCOPED_TRACE(visit);
        moveTo("Title");
        frames(1);
        UserData::setCurrentScene(7);
        click("Canvas/Start");
        // Read before the next frame, so the click itself must have saved the page. The default of
        // -1 tells a missing key from a stored 0.
        EXPECT_EQ(onDisk().getInt("key_current_scene", -1), 0) << "the mode page, written out at once";
        frames(1);
        EXPECT_EQ(scene(), "ModeSelect");
    }
}

TEST_F(TitleTest, TheTitleButtonsReachTheirScenesAndServices) {
    struct Case {
        const char* button;
        const char* arrives;
    };
    const Case cases[] = {{"Canvas/Gacha", "Gacha"}, {"Canvas/Collection", "Collection"}};
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        moveTo("Title");
        click(c.button);
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        frames(1);
        EXPECT_EQ(scene(), c.arrives);
        // Silences this click, so that the next round's count of one can only come from its own
        // button.
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
    }

    moveTo("Title");
    frames(1);
    plugin().take();
    click("Canvas/Ranking");
    EXPECT_EQ(plugin().take(), (Calls{"showLeaderBoard(0)", "showOptionalAdRank()"}));
    click("Canvas/Share");
    frames(61);  // the share goes out a second later
    Calls shared = plugin().take();
    // front() on an empty vector is undefined, so the list is asserted to hold something first.
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(shared.front(), "_IsCanShareTwitter()") << "the title's share is one that attaches its picture";

    // Only one of the two more-apps buttons shows, in the middle of their place.
    EXPECT_FALSE(engine().find("Canvas/MoreApps/Wall")->activeSelf());
    EXPECT_EQ(engine().find("Canvas/MoreApps/HouseAd")->localPosition().x, 0.0f);
    EXPECT_TRUE(engine().find("Canvas/MoreApps/HouseAd/New")->activeSelf()) << "never pressed";

    // Help replays the tutorial; its panel stays for the game types that show it.
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
    click("Canvas/Help");
    EXPECT_FALSE(engine().find("Canvas/HelpPanel")->activeSelf());
    EXPECT_TRUE(PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, false));
    frames(1);
    EXPECT_EQ(scene(), "Game");
}

TEST_F(TitleTest, TheHelpPanelClosesWhenTappedAndPutsTheTitleAdsBack) {
    enter();
    eng::SceneObject* panel = engine().find("Canvas/HelpPanel");
    ASSERT_FALSE(panel->activeSelf());
    // Opened by hand, because under this game type the help button replays the tutorial instead.
    panel->setActive(true);
    frames(1);
    plugin().take();
    // The panel is its own button and lies over everything on the title.
    auto at = engine().screenPointOf(*engine().find("Canvas/Start"));
    ASSERT_TRUE(at);
    // A real press at the start button's place, not a click sent to an object, so the input has to
    // find what lies on top. If the press went through to the button below, the scene would
    // change.
    engine().input().press(*at);
    frames(1);
    engine().input().release(*at);
    frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(scene(), "Title");
    EXPECT_EQ(plugin().take(), Calls{"updateAd(0)"});
}

TEST_F(TitleTest, WhereHelpIsNoTutorialReplayTheHelpButtonOpensThePanel) {
    // The same project settings under the mode-select game type.
    eng::test::TempDir content;
    std::string settings =
        readFile(std::filesystem::path(ST_SOURCE_CONTENT_DIR) / "Data/ProjectSetting.json");
    const std::string mini = "\"_gameType\": 1";
    // Depends on the exact spelling in the settings: if the text is not found, replace() throws
    // std::out_of_range and the test fails.
    settings.replace(settings.find(mini), mini.size(), "\"_gameType\": 2");
    content.write("Data/ProjectSetting.json", settings);
    // The temporary folder comes first, so its settings are found before the real ones, while
    // other content still comes from the usual roots.
    eng::Resources::of(engine()).setRoots(
        {content.path().string(), ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
    // The settings loaded so far are let go before the unused resources are released, so that the
    // next Entity() reads the changed copy. The assertion below confirms it.
    ProjectSetting::ForgetEntity();
    eng::Resources::of(engine()).releaseUnused();
    ASSERT_EQ(ProjectSetting::Entity().GameType(), GameType::ModeSelect);

    enter();
    plugin().take();
    click("Canvas/Help");
    frames(1);
    EXPECT_EQ(scene(), "Title");
    EXPECT_TRUE(engine().find("Canvas/HelpPanel")->activeSelf());
    EXPECT_EQ(plugin().take(), Calls{"updateAd(1000)"});
    click("Canvas/HelpPanel");
    EXPECT_FALSE(engine().find("Canvas/HelpPanel")->activeSelf());
    EXPECT_EQ(plugin().take(), Calls{"updateAd(0)"});
}

// Adds a headless renderer, since the picture is taken from a drawn frame, and points the data
// folder at a temporary one so the screenshot lands there.
class TitleCaptureTest : public TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        std::string error;
        auto renderer = eng::RenderModule::headless(engine(), error);
        ASSERT_TRUE(renderer) << error;
        engine().addModule(renderer);
        engine().platform().dataDir = data_.path().string();
    }
    eng::test::TempDir data_;
};

TEST_F(TitleCaptureTest, TheTitleKeepsAPictureOfItselfForItsShareButton) {
    const std::filesystem::path file = data_.path().string() + "/Screenshot.png";
    start();
    frames(1);
    EXPECT_FALSE(std::filesystem::exists(file)) << "not before the first frame is drawn";
    frames(1);
    Picture shot;
    ASSERT_TRUE(readPng(file, shot));
    EXPECT_EQ(shot.width, engine().screen().width);
    EXPECT_EQ(shot.height, engine().screen().height);
    // The title as drawn: the start button's green face, not the bare sky.
    auto at = engine().screenPointOf(*engine().find("Canvas/Start"));
    ASSERT_TRUE(at);
    Rgba c = shot.at(static_cast<int>(at->x), static_cast<int>(at->y) + 20);
    // The green channel must lead both others by more than 40: (100, 150, 90) would pass, while a
    // grey of (150, 150, 150) would not.
    EXPECT_GT(c[1], c[0] + 40) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);
    EXPECT_GT(c[1], c[2] + 40) << int(c[0]) << "," << int(c[1]) << "," << int(c[2]);

    // Taken once per visit: a later change of the file is not overwritten on the same visit.
    std::filesystem::remove(file);
    frames(3);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace st::test
