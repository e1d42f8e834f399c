/*
 * Drives the real mode-select scene through its stored sub-screen number and through taps, then
 * checks the page shown, the play stored, the calls reported and the scene reached. ModeController
 * reads the stored number as it starts, shows a page and usually stores a new number, so enter()
 * must write it before the scene loads. Buttons store mode and stage before they leave for another
 * scene, and stage tiles take their state from which stages were cleared. User data carries over
 * from one enter() to the next within a test, which several loops build on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "game/data/codec/string_int_dictionary.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/layout/language.h"
#include "game/screens/mode_controller.h"
#include "game/screens/stage_frame.h"
#include "game/screens/title_stage_no_button_assistant.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

// The stage tiles stand five to a row.
std::string stageTilePath(int n) {
    // Integer division gives the row: stage 5 is in row (5 - 1) / 5 + 1 = 1, stage 6 in row 2 and
    // stage 21 in row 5.
    return "Canvas/Mission/Tiles/Row" + std::to_string((n - 1) / 5 + 1) + "/Stage" + std::to_string(n);
}

/// The real mode-select scene, headless with a renderer so that taps land where the buttons are
/// drawn, reached from the title the way the game reaches it.
class ModeSelect : public TowerPlayRun {
protected:
    /// Opens mode select with `page` stored as its sub-screen number.
    void enter(int page) {
        // The game is started once per test. Later calls find MainManager and change scene inside
        // the running game, so stored data and unlocked stages stay.
        if (!engine().find("MainManager")) {
            start();
            // A player who has played before: the first play ever is the tutorial, whatever was chosen.
            PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        }
        // This has to come before moveTo, because the controller picks its page from the stored
        // number while it starts.
        UserData::setCurrentScene(page);
        moveTo("ModeSelect");
        // The controller shows its page as it starts; what that page holds starts a frame later.
        frames(2);
        ASSERT_EQ(sceneName(), "ModeSelect");
        // Drops the plugin calls recorded on the way in, so a test sees just the ones its own taps
        // cause.
        plugin().take();
    }
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        // Checks the hierarchy and not the object's own flag: a button that is active under a
        // hidden page does not count as shown. A path that does not exist counts as hidden.
        return o && o->activeInHierarchy();
    }
    /// Which page shows: "mode", "challenge", "mission", or a "+" list when several do.
    std::string page() {
        // Stays empty when no page shows. Two pages at once give, for example, "mode+mission",
        // which fails a comparison with a single name.
        std::string out;
        for (auto [path, name] :
             {std::pair{"Canvas/Mode", "mode"}, std::pair{"Canvas/Challenge", "challenge"},
              std::pair{"Canvas/Mission", "mission"}})
            if (shown(path)) out += (out.empty() ? "" : "+") + std::string(name);
        return out;
    }
    /// Taps `path` as a player would (press, a frame, release over it, the frame that clicks); only
    /// the topmost target under the finger gets it.
    void press(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        tap(*o);
        frames(1);
    }
    // Null when the tile is missing or carries no StageFrame, so callers assert before using it.
    StageFrame* tile(int n) {
        eng::SceneObject* o = engine().find(stageTilePath(n));
        return o ? o->getComponent<StageFrame>() : nullptr;
    }
};

// A number is a request that the controller answers by showing a page and storing the state that
// follows: 0 shows the mode page and stores 1, whereas 1 shows the challenge page and stores 2.
// The number 4 shows the mission page, hides the collection button and stores 5.
TEST_F(ModeSelect, EachStoredNumberShowsItsPageAndStoresItsState) {
    struct Case {
        int stored;
        const char* page;
        int after;
        bool collection;
    };
    // 5 and unknown numbers leave the scene as authored: the mode page with the collection button.
    const Case cases[] = {
        {0, "mode", 1, true},     {1, "challenge", 2, true}, {2, "mode", 1, true}, {3, "challenge", 2, true},
        {4, "mission", 5, false}, {5, "mode", 5, true},      {6, "mode", 1, true}, {7, "mission", 7, false},
        {8, "mode", 8, true},     {-1, "mode", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        enter(c.stored);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(shown("Canvas/Collection"), c.collection);
        EXPECT_EQ(UserData::getCurrentScene(), c.after);
        // Reads the saved file as well as the value in memory, so the change has to be written out
        // at once. The default -99 is no expected value, so a missing key fails.
        EXPECT_EQ(onDisk().getInt("key_current_scene", -99), c.after);
        // The controller keeps the number it started with, while the stored one moves on: after
        // entering with 0 it holds 0 and the storage holds 1.
        EXPECT_EQ(ModeController::Instance()->currentScene, c.stored);
    }
}

TEST_F(ModeSelect, AStateLeavesTheShownPageAndTheCollectionButtonAlone) {
    enter(4);
    ASSERT_EQ(page(), "mission");
    // Number 5 switches nothing, so what shows depends on what was there before: the mission page
    // here, but the authored mode page when the scene is entered with 5.
    ModeController::Instance()->Move();  // 5 stored now
    EXPECT_EQ(page(), "mission");
    EXPECT_FALSE(shown("Canvas/Collection"));
    EXPECT_EQ(UserData::getCurrentScene(), 5);

    // 7 keeps asking for the mission page; a page button afterwards works as usual.
    enter(7);
    ModeController::Instance()->Move();
    EXPECT_EQ(page(), "mission");
    EXPECT_EQ(UserData::getCurrentScene(), 7);
    press("Canvas/Mission/Back");
    EXPECT_EQ(page(), "mode");
    EXPECT_TRUE(shown("Canvas/Collection"));
    EXPECT_EQ(UserData::getCurrentScene(), 1);
}

TEST_F(ModeSelect, ThePageButtonsWalkBetweenPagesAndReportTheModeButtons) {
    enter(0);
    struct Step {
        const char* button;
        const char* page;
        int stored;
        std::vector<std::string> reported;
    };
    // The order matters: each button is on the page that the step before it opened. The back
    // buttons report nothing.
    const Step walk[] = {
        {"Canvas/Mode/Buttons/Challenge", "challenge", 2, {"reportToFlurry(Challenge_Tap)"}},
        {"Canvas/Challenge/Back", "mode", 1, {}},
        {"Canvas/Mode/Buttons/Mission", "mission", 5, {"reportToFlurry(Mission_Tap)"}},
        {"Canvas/Mission/Back", "mode", 1, {}},
    };
    for (const auto& s : walk) {
        SCOPED_TRACE(s.button);
        press(s.button);
        EXPECT_EQ(page(), s.page);
        EXPECT_EQ(onDisk().getInt("key_current_scene", -99), s.stored);
        EXPECT_EQ(flurry(), s.reported);
        // The back buttons sound through their page, the others through the button base: once.
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        // Silences the sound so that the next step counts its own and not this one too.
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
        EXPECT_EQ(sceneName(), "ModeSelect");
    }
}

TEST_F(ModeSelect, EveryWayOutStoresThePlayAndLeavesForItsScene) {
    struct Case {
        int page;
        const char* button;
        const char* arrives;
        int mode;   // stored after, or -1 for "unchanged"
        int stage;  // likewise
        std::vector<std::string> reported;
    };
    // A normal play stores mode 0 and stage 0, a time attack its seconds and stage 0, and a
    // mission tile mode 0 and its stage number. Ways that lead to no play leave both values alone.
    const Case cases[] = {
        {0, "Canvas/Mode/Buttons/Normal", "Game", 0, 0, {"reportToFlurry(Normal_Tap)"}},
        {1, "Canvas/Challenge/30s", "Game", 30, 0, {}},
        {1, "Canvas/Challenge/60s", "Game", 60, 0, {}},
        {4, "Canvas/Mission/Tiles/Row1/Stage1", "Game", 0, 1, {}},
        {0, "Canvas/Mode/Home", "Title", -1, -1, {}},
        {1, "Canvas/Challenge/Home", "Title", -1, -1, {}},
        {4, "Canvas/Mission/Home", "Title", -1, -1, {}},
        {0, "Canvas/Collection", "Collection", -1, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A time attack with a mission stage chosen before: neither may leak into the next play.
        UserData::setCurrentGameMode(60);
        // 60 and 9 are the values that -1 in the table stands for. After the 30s button, for
        // instance, they must have become 30 and 0, while after Home they are still 60 and 9.
        UserData::setCurrentGameStage(9);
        enter(c.page);
        press(c.button);
        // Read before the extra frame, so the report has to go out with the tap and not after the
        // scene has changed.
        EXPECT_EQ(flurry(), c.reported);
        frames(1);
        EXPECT_EQ(sceneName(), c.arrives);
        EXPECT_EQ(UserData::getCurrentGameMode(), c.mode < 0 ? 60 : c.mode);
        EXPECT_EQ(UserData::getCurrentGameStage(), c.stage < 0 ? 9 : c.stage);
        // Written out before the scene changed.
        EXPECT_EQ(onDisk().getInt("key_current_gamestage", -1), c.stage < 0 ? 9 : c.stage);
        // Returns to the title so that the next case reaches mode select from there again, even
        // after a play was opened.
        moveTo("Title");
    }
}

TEST_F(ModeSelect, EachTileOpensItsStageInModeZero) {
    for (int n : {1, 2, 13, 21}) {
        SCOPED_TRACE(n);
        // Marks the stages before n as cleared, since a tile opens once its predecessor is. For 13
        // that is 1 to 12, and for 1 the loop does nothing.
        for (int i = 1; i < n; i++) UserData::setUnLockStage(i, true);
        // A mode other than 0, so that the tile has to overwrite it.
        UserData::setCurrentGameMode(30);
        enter(4);
        press(stageTilePath(n));
        frames(1);
        EXPECT_EQ(sceneName(), "Game");
        EXPECT_EQ(UserData::getCurrentGameStage(), n);
        EXPECT_EQ(UserData::getCurrentGameMode(), 0);
        moveTo("Title");
    }
}

// Progress builds up over the passes: each one clears one more stage and enters the scene again,
// because the tiles are checked as a newly entered scene shows them.
TEST_F(ModeSelect, TilesOpenOneByOneAsTheStagesBeforeThemAreCleared) {
    for (int cleared = 0; cleared <= 21; cleared++) {
        SCOPED_TRACE(cleared);
        if (cleared > 0) UserData::setUnLockStage(cleared, true);
        enter(4);
        for (int n = 1; n <= 21; n++) {
            SCOPED_TRACE(n);
            StageFrame* frame = tile(n);
            ASSERT_NE(frame, nullptr);
            // With 3 stages cleared, tiles 1 to 4 can be played and tile 5 is the first locked
            // one. With all 21 cleared, no locked tile is left.
            const bool playable = n <= cleared + 1;
            const auto* sprite = frame->object().getComponent<eng::Sprite>();
            const auto* button = frame->object().getComponent<eng::Button>();
            EXPECT_EQ(button->isEnabled, playable);
            EXPECT_FLOAT_EQ(sprite->alpha(), playable ? 1.0f : 0.5f);
            const std::string base = "stage_tile_" + std::to_string(n);
            // With 3 cleared, tile 3 shows stage_tile_3_clear, tile 4 the plain stage_tile_4 and
            // tile 5 stage_tile_5_lock.
            EXPECT_EQ(sprite->spriteName, n <= cleared ? base + "_clear" : playable ? base : base + "_lock");
            // A right name is not enough: it also has to resolve to a picture that exists.
            EXPECT_NE(sprite->frame(), nullptr) << sprite->spriteName;
        }
    }
}

// With just stage 4 cleared, tile 5 opens and tile 4 stays shut, because stage 3 is not cleared.
// Tile 1 has no predecessor and is open regardless.
TEST_F(ModeSelect, ATileOpensOnTheStageJustBeforeItWhateverTheOthers) {
    UserData::setUnLockStage(4, true);
    enter(4);
    for (int n = 1; n <= 21; n++)
        EXPECT_EQ(tile(n)->object().getComponent<eng::Button>()->isEnabled, n == 1 || n == 5) << n;
}

TEST_F(ModeSelect, ALockedTileTakesTheTapAndDoesNothing) {
    UserData::setCurrentGameStage(0);
    enter(4);
    eng::SceneObject& locked = tile(3)->object();
    // The tile itself is what the tap lands on, not something under it.
    auto at = engine().screenPointOf(locked);
    ASSERT_TRUE(at);
    // A disabled button must still take part in hit testing; otherwise the tap would pass through
    // to whatever lies behind the tile.
    eng::Drawable* hit = eng::UiModule::hitTest(engine(), *at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), &locked);
    press(locked.path());
    frames(1);
    EXPECT_EQ(sceneName(), "ModeSelect");
    EXPECT_EQ(UserData::getCurrentGameStage(), 0);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 0);
}

TEST_F(ModeSelect, ATileLabelShowsItsNumberAndDimsWithIt) {
    enter(4);
    eng::SceneObject* o = engine().createObject("Tile");
    o->addComponent<eng::Sprite>();
    o->addComponent<eng::Button>();
    eng::SceneObject* text = engine().createObject("Number", o);
    auto* label = text->addComponent<eng::Label>();
    auto* frame = o->addComponent<StageFrame>();
    // The stage and the label are set before the first frame, because the frame applies number,
    // dimming and lock as it starts. Stage 6 is locked here, as stage 5 was not cleared.
    frame->_stageId = 6;
    frame->_label = label;
    frames(1);
    EXPECT_EQ(label->text, "6");
    EXPECT_FLOAT_EQ(label->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(o->getComponent<eng::Sprite>()->alpha(), 0.5f);
    EXPECT_FALSE(o->getComponent<eng::Button>()->isEnabled);

    // Stage 0 is inert even when clicked directly.
    frame->_stageId = 0;
    // Calls the handler directly, past the disabled button, so it is the handler itself that has
    // to refuse stage 0.
    frame->OnBallFrameClick();
    frames(1);
    EXPECT_EQ(sceneName(), "ModeSelect");
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 0);
}

// Unlike a mission tile, which sets mode 0, this button stores its index as the stage and leaves
// the mode at 30. It opens stage 8 although no stage was cleared in this test.
TEST_F(ModeSelect, AStageNumberButtonKeepsTheStoredMode) {
    UserData::setCurrentGameMode(30);
    enter(4);
    eng::SceneObject* o = engine().createObject("StageNo");
    auto* button = o->addComponent<TitleStageNoButtonAssistant>();
    button->index = 8;
    eng::UiModule::click(*o);
    frames(1);
    EXPECT_EQ(sceneName(), "Game");
    EXPECT_EQ(UserData::getCurrentGameStage(), 8);
    EXPECT_EQ(UserData::getCurrentGameMode(), 30);
}

TEST_F(ModeSelect, OutsideTheMiniFlowTheModeButtonsOnlyStoreThePlay) {
    enter(1);
    eng::LoadContext ctx;
    // Changes the setting after the scene has loaded, so the buttons have to look at the game type
    // when they are tapped and not just at the start.
    ASSERT_TRUE(
        eng::ComponentRegistry::readFields(*eng::ComponentRegistry::of(engine()).find("ProjectSetting"),
                                           &ProjectSetting::Entity(), {{"_gameType", 2}}, {}, ctx))
        << ctx.error;
    press("Canvas/Challenge/60s");
    frames(1);
    EXPECT_EQ(sceneName(), "ModeSelect");
    EXPECT_EQ(UserData::getCurrentGameMode(), 60);
    press("Canvas/Challenge/Back");
    press("Canvas/Mode/Buttons/Normal");
    frames(1);
    EXPECT_EQ(sceneName(), "ModeSelect");
    EXPECT_EQ(UserData::getCurrentGameMode(), 0);
    // The calls add up over the three taps, so this also shows that 60s and Back reported nothing.
    EXPECT_EQ(flurry(), std::vector<std::string>{"reportToFlurry(Normal_Tap)"});
}

TEST_F(ModeSelect, TheCardsShowTheirModesBestAndTheCoinsOwned) {
    StringIntDictionary best;
    best.set("0", 1250);
    best.set("30", 45);
    UserData::HighScoreDict(best);
    UserData::coinCount(321);
    UserData::setCurrentGameMode(30);  // each card shows its own mode, not the last one played
    struct Case {
        int page;
        const char* label;
        const char* text;
    };
    // The table has no entry for mode 60, so that card shows 0 rather than the 45 of the mode
    // stored as current.
    const Case cases[] = {
        {0, "Canvas/Mode/Buttons/Normal/Best/Score", "1250"},
        {1, "Canvas/Challenge/30s/Best/Score", "45"},
        {1, "Canvas/Challenge/60s/Best/Score", "0"},
        {4, "Canvas/Coin/CoinLabel", "321"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        enter(c.page);
        eng::SceneObject* o = engine().find(c.label);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getComponent<eng::Label>()->text, c.text);
    }
}

TEST_F(ModeSelect, TheModeCardsShowTheirPictureInTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* suffix;
    };
    const Case cases[] = {{"ja", ""}, {"en", "_en"}, {"zh-Hans", "_cns"}, {"zh-TW", "_cnt"}};
    const std::pair<const char*, const char*> cards[] = {
        {"Canvas/Mode/Buttons/Normal", "select_normal"},
        {"Canvas/Mode/Buttons/Challenge", "select_challenge"},
        {"Canvas/Mode/Buttons/Mission", "select_mission"},
        {"Canvas/Challenge/30s", "select_30"},
        {"Canvas/Challenge/60s", "select_60"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Set before entering, since the cards choose their picture when they start.
        engine().platform().systemLanguage = c.language;
        enter(1);
        ModeController::Instance()->_mode->Move(false);  // both pages' cards at once
        frames(1);
        for (const auto& [path, base] : cards) {
            SCOPED_TRACE(path);
            eng::SceneObject* card = engine().find(path);
            ASSERT_NE(card, nullptr);
            // The picture name is the base plus the language suffix, for example select_30_en.
            // Japanese uses the base name alone.
            EXPECT_EQ(card->getComponent<MultiLanguages>()->fileName, std::string(base) + c.suffix);
            const auto* image = card->getComponent<eng::Image>();
            // The texture and its width of 540 show that the named picture was really loaded, not
            // just named.
            ASSERT_TRUE(image->texture);
            EXPECT_EQ(image->nativeSize().x, 540);
        }
    }
}

}  // namespace
}  // namespace st::test
