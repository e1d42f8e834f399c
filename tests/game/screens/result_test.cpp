/*
 * Checks the result screen by driving the real tower scene into it and reading what the loaded
 * scene shows. The usual path is arrive: it starts a play, overwrites the play's outcome in
 * CacheData, UserData and PrefsUtility, then loads "Result", which picks its panels, texts and
 * offers from that shared state. Taps are then sent at the drawn buttons, and scene name, coins,
 * sounds and plug-in calls are compared. Because that state and the sounds outlive a single
 * arrival, table-driven tests reset what an earlier case could leave behind. Video adverts are
 * simulated by a canned plug-in answer and a posted callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "game/app/autoplay.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/screens/result_label.h"
#include "game/screens/result_navigation_buttons.h"
#include "game/screens/result_ui_switcher.h"
#include "game/services/plugin_methods.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

// The call text the plug-in records when a video is requested; videosAsked compares whole strings,
// so it must match exactly.
const std::string kVideo = "_ShowMovieAd()";

/// How the play before the result screen ended, as the tower scene leaves it.
struct Outcome {
    int mode = 0;
    // Stage 0 is an endless play, which ends on the NoGoal panel; a stage above 0 is a mission,
    // which ends on the Goal panel.
    int stage = 0;
    bool win = false;
    float score = 120;
    int coinsEarned = 3;
    // The full balance on arrival. coinsEarned is not added to it by settle, so 40 owned and 15
    // earned still start at 40.
    int coinsOwned = 10;
    bool newRecord = false;
    /// The play count once the result screen has counted this play.
    int playCount = 2;
    // While set, the tutorial panel takes the place of the NoGoal panel.
    bool resultTutorial = false;
    // Marks a play that has already offered its first-clear video, which pushes the coin offer to
    // the next result.
    bool firstClear = false;
    bool newChar = false;
    bool videoReady = false;
};

/// The real result screen, reached from the real tower scene.
class ResultScreen : public TowerPlayRun {
protected:
    void SetUp() override {
        TowerPlayRun::SetUp();
        // Heading pictures and some panels depend on the device language, so it is fixed here;
        // tests about other languages override it before arriving.
        engine().platform().systemLanguage = "en";
    }

    // The order matters: settle comes after startPlay so that its values are the last ones
    // written, and before the scene change because the screen reads them as it loads.
    void arrive(const Outcome& o) {
        startPlay(o.mode, o.stage);
        settle(o);
        moveTo("Result");
        frames(1);
    }
    /// The outcome record, the player data and the hand-over flags as the play wrote them.
    void settle(const Outcome& o) {
        CacheData& cache = CacheData::Entity();
        cache.IsClear = o.win;
        cache.IsNewRecored = o.newRecord;
        cache.StageNo = o.stage;
        cache.CurrentScore = o.score;
        cache.CurrentCoin = o.coinsEarned;
        UserData::isPlayWin(o.win ? 1 : 0);
        UserData::coinCount(o.coinsOwned);
        // For playCount 8 this stores 7, and the screen raises it to 8 before deciding on the coin
        // offer.
        UserData::PlayCount(o.playCount - 1);  // the result screen counts the play as it loads
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, o.resultTutorial);
        PrefsUtility::Save(PrefKey::FIRST_CLEAR, o.firstClear);
        PrefsUtility::Save(PrefKey::GET_NEW_CHAR, o.newChar);
        // The canned reply the game gets when it asks the plug-in whether a video can be shown.
        plugin().answers["_IsCanShowVideo"] = o.videoReady;
    }

    // A missing object counts as not shown, so a false result alone does not tell a hidden object
    // from a wrong path.
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    // Does not look at visibility, so texts in hidden panels can be read too. If the object or its
    // label is missing, the returned text carries the path and the failed comparison names it.
    std::string label(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        eng::Label* l = o ? o->getComponent<eng::Label>() : nullptr;
        return l ? l->text : "<no label at " + path + ">";
    }
    std::string picture(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        eng::Sprite* s = o ? o->getComponent<eng::Sprite>() : nullptr;
        return s ? s->spriteName : "<no sprite at " + path + ">";
    }
    // The path must lead to an existing object with a sprite; unlike picture, there is no
    // fallback.
    float alpha(const std::string& path) { return engine().find(path)->getComponent<eng::Sprite>()->alpha(); }
    /// Taps a button where it is drawn and lets the scene change happen.
    void press(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        // A failed ASSERT leaves only this helper, without tapping; the calling test carries on
        // and its later checks fail too.
        ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        tap(*o);
        frames(1);
    }
    /// The object a tap at the centre of `path` reaches.
    std::string hitAt(const std::string& path) {
        // Whatever is drawn on top takes the tap, so getting another path back means that
        // something covers the object. The object itself must exist.
        auto at = engine().screenPointOf(*engine().find(path));
        if (!at) return "<off screen>";
        eng::Drawable* hit = eng::UiModule::hitTest(engine(), *at);
        return hit ? hit->object().path() : "<nothing>";
    }
    // Also false when there is no music source, so only a true result proves that a source exists.
    static bool musicPaused() {
        eng::AudioSource* s = BGMManager::Instance()->Source();
        return s && s->isPaused();
    }
    // Takes the recorded calls from the plug-in, so tests call take() before the press to leave
    // out those made while arriving.
    int videosAsked() {
        auto calls = plugin().take();
        return static_cast<int>(std::count(calls.begin(), calls.end(), kVideo));
    }
    // Stands in for the device's advert callback, which carries its result as text; the frames let
    // the game act on it before the caller checks.
    void finishVideo(bool success) {
        plugin().post(NativeTarget::NativeManager, NativeCallbackName::FinishedPlayingMovieAd,
                      success ? "true" : "false");
        frames(2);
    }
};

// Plays through the manager instead of using settle, so the score, coins and record come from the
// game's own bookkeeping.
TEST_F(ResultScreen, ARealEndlessLossShowsItsScoreTheBestAndTheCoins) {
    struct Case {
        int score;
        bool newRecord;
        const char* best;
    };
    const Case cases[] = {{150, true, "150"}, {80, false, "100"}};
    for (const Case& c : cases) {
        startPlay(0, 0);
        // With the tutorial still due, the NoGoal panel checked below would be hidden.
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, false);
        // Set anew for each case, since the first one beats it: 150 against 100 makes a new best
        // of 150, while 80 leaves 100 standing.
        UserData::HighScoreDict().set("0", 100);
        manager()->AddScore(c.score, 0);
        manager()->AddCoin(4);
        manager()->End(false, 0, false);
        // The scene does not change at once after End, so the run goes on until it does, up to a
        // limit of 200.
        ASSERT_TRUE(runUntil([&] { return sceneName() == "Result"; }, 200));
        frames(1);

        EXPECT_EQ(label("Canvas/NoGoal/Score"), std::to_string(c.score));
        EXPECT_EQ(label("Canvas/NoGoal/Best"), c.best);
        EXPECT_EQ(label("Canvas/NoGoal/Earned/Coins"), "+4");
        // Compared with the current balance, not a fixed number, because the coins are not reset
        // between the cases.
        EXPECT_EQ(label("Canvas/CoinHud/CoinLabel"), std::to_string(UserData::coinCount()));
        EXPECT_EQ(picture("Canvas/NoGoal/Mode"), "ending_text_Normal_en");
        EXPECT_EQ(shown("Canvas/NoGoal/NewRecord"), c.newRecord) << c.score;
        EXPECT_EQ(playing(AudioName::SE_NEW_RECORD), c.newRecord ? 1 : 0) << c.score;
        EXPECT_FALSE(shown("Canvas/Goal"));
        EXPECT_FALSE(shown("Canvas/Tutorial"));
        EXPECT_TRUE(shown("Canvas/Retry"));
        EXPECT_FALSE(shown("Canvas/Next"));
        // Otherwise the sound of the first case could still be counted in the second, which
        // expects none.
        SEManager::Instance()->StopSE(AudioName::SE_NEW_RECORD);
    }
}

TEST_F(ResultScreen, TheModeHeadingPanelsAndBannerFollowThePlayAndTheDevice) {
    struct Case {
        int mode;
        bool tutorial;
        const char* language;
        const char* heading;
        bool banner;
    };
    // Modes 30 and 60 have headings of their own, and 45 falls back to the Normal one. English
    // adds "_en" to the picture name, while Japanese adds nothing and also drops the banner.
    const Case cases[] = {
        {0, false, "en", "ending_text_Normal_en", true}, {30, false, "en", "ending_text_30_en", true},
        {60, false, "ja", "ending_text_60", false},      {45, false, "en", "ending_text_Normal_en", true},
        {0, true, "ja", "ending_text_Normal", false},
    };
    for (const Case& c : cases) {
        engine().platform().systemLanguage = c.language;
        arrive({.mode = c.mode, .resultTutorial = c.tutorial});
        // In the tutorial case the heading's panel is hidden, so its picture is not compared.
        if (!c.tutorial) {
            EXPECT_EQ(picture("Canvas/NoGoal/Mode"), c.heading) << c.mode;
        }
        EXPECT_EQ(shown("Canvas/Tutorial"), c.tutorial) << c.mode;
        EXPECT_EQ(shown("Canvas/NoGoal"), !c.tutorial) << c.mode;
        EXPECT_EQ(shown("Canvas/BigBanner"), c.banner) << c.language;
        EXPECT_EQ(hitAt("Canvas/Retry"), "Canvas/Retry") << "the automatic player taps it";
    }
}

TEST_F(ResultScreen, AMissionShowsClearOrFailItsStageAndNextOrRetry) {
    struct Case {
        int stage;
        bool win;
        bool newChar;
        const char* heading;
        bool next;
    };
    // Stage 20 won leads on to 21. Stage 21 is the last, so even a win offers Retry, as does the
    // loss on stage 5.
    const Case cases[] = {
        {20, true, true, "ending_text_missionclear_en", true},
        {21, true, false, "ending_text_missionclear_en", false},
        {5, false, false, "ending_text_missionfail_en", false},
    };
    for (const Case& c : cases) {
        arrive({.stage = c.stage, .win = c.win, .score = 35, .newChar = c.newChar});
        EXPECT_TRUE(shown("Canvas/Goal"));
        EXPECT_FALSE(shown("Canvas/NoGoal"));
        EXPECT_EQ(picture("Canvas/Goal/Heading"), c.heading) << c.stage;
        EXPECT_EQ(label("Canvas/Goal/StageNo"), std::to_string(c.stage));
        EXPECT_EQ(label("Canvas/Goal/Score"), "35");
        EXPECT_EQ(shown("Canvas/Goal/NewChar"), c.newChar) << c.stage;
        EXPECT_EQ(shown("Canvas/Next"), c.next) << c.stage;
        EXPECT_EQ(shown("Canvas/Retry"), !c.next) << c.stage;
        // Being active is not enough: the one button on offer must also be the topmost thing at
        // its centre, or a tap would miss it.
        const std::string onTop = c.next ? "Canvas/Next" : "Canvas/Retry";
        EXPECT_EQ(hitAt(onTop), onTop);
    }
}

TEST_F(ResultScreen, NextStartsTheFollowingStageAndTheLastStageStaysLast) {
    arrive({.stage = 20, .win = true});
    press("Canvas/Next");
    EXPECT_EQ(sceneName(), "Game");
    EXPECT_EQ(UserData::getCurrentGameStage(), 21);

    // The last stage hides its next button; pressed anyway it plays the last stage again.
    arrive({.stage = 21, .win = true});
    // The handler is called directly because press refuses a button that is not shown.
    engine().find("Canvas/Next")->getComponent<NextLevelButtonAssistant>()->OnClick();
    frames(1);
    EXPECT_EQ(UserData::getCurrentGameStage(), 21);
    EXPECT_EQ(sceneName(), "Game");
}

TEST_F(ResultScreen, TheButtonsLeadWhereThePlayerExpects) {
    struct Case {
        const char* button;
        int stage;
        const char* scene;
        int page;  // the mode-select page asked for, -1 when left
    };
    // The Collection button depends on the play: after an endless one it opens the collection,
    // after a mission it opens mode select at page 4.
    const Case cases[] = {
        {"Canvas/Retry", 0, "Game", -1},
        {"Canvas/Retry", 6, "Game", -1},
        {"Canvas/Home", 0, "Title", -1},
        {"Canvas/Gacha", 0, "Gacha", -1},
        {"Canvas/Collection", 0, "Collection", -1},
        {"Canvas/Collection", 6, "ModeSelect", 4},
    };
    for (const Case& c : cases) {
        arrive({.mode = 30, .stage = c.stage, .win = false});
        if (c.stage == 0) UserData::setCurrentGameMode(30);
        // A marker no button asks for: if it is still -1 after the press, the button requested no
        // page.
        UserData::setCurrentScene(-1);
        // Clears sounds from earlier cases, so the count of 1 below belongs to this press alone.
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
        press(c.button);
        EXPECT_EQ(sceneName(), c.scene) << c.button << " " << c.stage;
        EXPECT_EQ(UserData::getCurrentScene(), c.page) << c.button;
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1) << c.button << ": one press, one sound";
        // Retrying keeps the play's mode and stage.
        EXPECT_EQ(UserData::getCurrentGameStage(), c.stage);
    }
}

TEST_F(ResultScreen, TheCoinOfferComesEveryFourthPlayWithCoinsAndAVideo) {
    struct Case {
        int playCount;
        int coins;
        bool video;
        int stage;
        bool firstClear;
        bool offered;
        int playCountAfter;
    };
    // The first case meets every condition: 8 is a multiple of four, there are coins to double and
    // a video is ready. The next three each break one of these, and the 12th play shows that
    // missions get the offer too.
    const Case cases[] = {
        {8, 5, true, 0, false, true, 8},
        {8, 0, true, 0, false, false, 8},
        {7, 5, true, 0, false, false, 7},
        {8, 5, false, 0, false, false, 8},
        {12, 1, true, 4, false, true, 12},
        // the play has just offered its first-clear video: this offer moves to the next result
        {8, 5, true, 4, true, false, 7},
    };
    for (const Case& c : cases) {
        arrive({.stage = c.stage,
                .win = c.stage > 0,
                .coinsEarned = c.coins,
                .playCount = c.playCount,
                .firstClear = c.firstClear,
                .videoReady = c.video});
        EXPECT_EQ(shown("Canvas/BonusCoinPopup"), c.offered)
            << c.playCount << " " << c.coins << " " << c.stage;
        // After a first clear the count is put back from 8 to 7, so the next result counts 8 again
        // and makes the postponed offer.
        EXPECT_EQ(UserData::PlayCount(), c.playCountAfter);
        if (c.offered) {
            EXPECT_EQ(label("Canvas/BonusCoinPopup/BonusLabel"), std::to_string(c.coins));
            // The popup's dimmer must catch taps meant for the buttons below, so the offer has to
            // be answered first.
            EXPECT_EQ(hitAt("Canvas/Retry"), "Canvas/BonusCoinPopup/Dim") << "the offer lies over the screen";
        }
    }
    // After the shift the very next result makes the offer.
    startPlay(0, 4);
    // The steps of arrive are written out so the count can be set in between; firstClear is left
    // false, so nothing postpones the offer this time.
    settle({.stage = 4, .win = true, .coinsEarned = 5, .playCount = 8, .videoReady = true});
    UserData::PlayCount(7);
    moveTo("Result");
    frames(1);
    EXPECT_EQ(UserData::PlayCount(), 8);
    EXPECT_TRUE(shown("Canvas/BonusCoinPopup"));
}

TEST_F(ResultScreen, AWatchedVideoPaysThePlaysCoinsASecondTime) {
    // The numbers lie on both sides of the price of a draw: 40 coins are too few, and 40 + 15 = 55
    // are enough, so the Gacha badge must appear once the video has paid.
    arrive({.coinsEarned = 15, .coinsOwned = 40, .playCount = 8, .videoReady = true});
    EXPECT_FLOAT_EQ(alpha("Canvas/Gacha/Badge"), 0) << "40 coins buy no draw";
    plugin().take();

    press("Canvas/BonusCoinPopup/Yes");
    EXPECT_EQ(videosAsked(), 1);
    EXPECT_TRUE(musicPaused());
    finishVideo(true);
    EXPECT_EQ(UserData::coinCount(), 55);
    EXPECT_FALSE(musicPaused());
    EXPECT_FALSE(shown("Canvas/BonusCoinPopup"));
    EXPECT_TRUE(shown("Canvas/GetCoinSuccessPopup"));
    EXPECT_TRUE(shown("Canvas/GetCoinSuccessPopup/Others")) << "an English device";
    EXPECT_FALSE(shown("Canvas/GetCoinSuccessPopup/JP"));
    // The JP total is checked although its panel is hidden: both language variants are filled in,
    // and only their visibility differs.
    for (const char* path : {"Canvas/CoinHud/CoinLabel", "Canvas/GetCoinSuccessPopup/Others/Total",
                             "Canvas/GetCoinSuccessPopup/JP/Total"})
        EXPECT_EQ(label(path), "55") << path;
    EXPECT_FLOAT_EQ(alpha("Canvas/Gacha/Badge"), 1);
    press("Canvas/GetCoinSuccessPopup/Close");
    EXPECT_FALSE(shown("Canvas/GetCoinSuccessPopup"));
    EXPECT_EQ(sceneName(), "Result");
}

// Covers both ways to miss the reward: a video that reports failure, and "No", which must not
// request a video at all. The balance stays at 40 and the popup closes either way.
TEST_F(ResultScreen, AFailedOrDeclinedVideoPaysNothing) {
    for (bool watch : {true, false}) {
        arrive({.coinsEarned = 15, .coinsOwned = 40, .playCount = 8, .videoReady = true});
        plugin().take();
        if (watch) {
            press("Canvas/BonusCoinPopup/Yes");
            finishVideo(false);
            EXPECT_FALSE(musicPaused());
        } else {
            press("Canvas/BonusCoinPopup/No");
            EXPECT_EQ(videosAsked(), 0);
        }
        EXPECT_EQ(UserData::coinCount(), 40) << watch;
        EXPECT_FALSE(shown("Canvas/BonusCoinPopup")) << watch;
        EXPECT_FALSE(shown("Canvas/GetCoinSuccessPopup")) << watch;
    }
}

TEST_F(ResultScreen, BackFromTheCapsuleMachineTheResultStandsWithoutOfferOrCheer) {
    arrive({.coinsEarned = 5, .coinsOwned = 60, .newRecord = true, .playCount = 8, .videoReady = true});
    ASSERT_TRUE(shown("Canvas/BonusCoinPopup"));
    // The offer has to go first, as its dimmer would catch the tap on the Gacha button.
    press("Canvas/BonusCoinPopup/No");
    press("Canvas/Gacha");
    ASSERT_EQ(sceneName(), "Gacha");
    // Silences the cheer of the first arrival, so the 0 expected later shows that coming back does
    // not play it again.
    SEManager::Instance()->StopSE(AudioName::SE_NEW_RECORD);
    UserData::PlayCount(11);  // so the count on arrival is again a multiple of four

    eng::LogCapture log;
    // Moves without settle, so the score of 120 and the record mark must come from the outcome
    // still held from the first arrival.
    moveTo("Result");
    frames(1);
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "BeforeSceneName Gacha"));
    EXPECT_TRUE(shown("Canvas/NoGoal/NewRecord"));
    EXPECT_EQ(playing(AudioName::SE_NEW_RECORD), 0);
    EXPECT_FALSE(shown("Canvas/BonusCoinPopup"));
    EXPECT_EQ(label("Canvas/NoGoal/Score"), "120");
    EXPECT_FLOAT_EQ(alpha("Canvas/Gacha/Badge"), 1) << "60 coins buy a draw";
}

TEST_F(ResultScreen, TheAutomaticPlayerDeclinesTheOfferAndPlaysOn) {
    struct Case {
        Outcome outcome;
        std::vector<std::string> presses;
    };
    // The offer covers Retry, so the player has to press No before it can play on; the won stage
    // 20 has no offer and goes straight to Next.
    const Case cases[] = {
        {{.coinsEarned = 5, .playCount = 8, .videoReady = true},
         {"button Canvas/BonusCoinPopup/No", "button Canvas/Retry"}},
        {{.stage = 20, .win = true}, {"button Canvas/Next"}},
    };
    for (const Case& c : cases) {
        arrive(c.outcome);
        AutoPlayer player({5, false});
        std::vector<std::string> presses;
        // The bound keeps a player that never leaves the screen from hanging the test; the
        // comparison of presses and scene then fails instead.
        for (int i = 0; i < 200 && sceneName() == "Result"; i++) {
            long before = player.taps();
            player.beforeFrame(engine());
            // lastTarget is read only when the tap count has risen, so a press is listed once and
            // not again in every idle frame.
            if (player.taps() > before) presses.push_back(player.lastTarget());
            frames(1);
        }
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(sceneName(), "Game");
    }
}

TEST_F(ResultScreen, TheResultTypeFollowsTheClearAndTheStagesLeft) {
    struct Case {
        bool clear;
        int gameType;
        int stage;
        int stages;
        ResultType expected;
    };
    // A loss is GameOver whatever the stage. With game type 1 a clear is AllClear even at stage 1
    // of 5; with type 4 that needs the last stage, so 5 of 5 is AllClear and 4 of 5 is Clear.
    const Case cases[] = {
        {false, 1, 1, 1, ResultType::GameOver}, {true, 1, 1, 5, ResultType::AllClear},
        {true, 4, 5, 5, ResultType::AllClear},  {true, 4, 4, 5, ResultType::Clear},
        {false, 4, 4, 5, ResultType::GameOver},
    };
    for (const Case& c : cases) {
        eng::LoadContext ctx;
        // Writes the case's values into the shared settings object through its registered fields,
        // the way the names "_gameType" and "StageNum" map to it.
        ASSERT_TRUE(eng::ComponentRegistry::readFields(
            *eng::ComponentRegistry::of(engine()).find("ProjectSetting"), &ProjectSetting::Entity(),
            {{"_gameType", c.gameType}, {"StageNum", c.stages}}, {}, ctx))
            << ctx.error;
        CacheData::Entity().IsClear = c.clear;
        CacheData::Entity().StageNo = c.stage;
        EXPECT_EQ(ResultUISwitcher::CurrentResultType(), c.expected) << c.stage << "/" << c.stages;
    }
    // The arguments act as bit sets and their order matters: 6 is 4 + 2 and so contains 4, but 4
    // lacks the 2 needed to contain 6, and 1 and 2 share no bit.
    EXPECT_TRUE(ResultUISwitcher::Contains(6, 4));
    EXPECT_FALSE(ResultUISwitcher::Contains(4, 6));
    EXPECT_FALSE(ResultUISwitcher::Contains(1, 2));
}

TEST_F(ResultScreen, TheSwitcherTurnsItsGroupOffOnALoss) {
    for (bool win : {true, false}) {
        arrive({.stage = 3, .win = win});
        // Looked up again after each arrival, because the scene has been loaded anew.
        eng::SceneObject* cheer = engine().find("Canvas/Goal/Cheer");
        EXPECT_EQ(cheer->getComponent<eng::Sprite>()->enabled(), win) << win;
        // The switcher sits on the object whose sprite it turns off, so it has to leave itself
        // out.
        EXPECT_TRUE(cheer->getComponent<ResultUISwitcher>()->enabled()) << "it keeps itself";
        // The coins earned take the cheer's place after a loss, through their own descendants.
        EXPECT_EQ(engine().find("Canvas/Goal/Earned/Coins")->getComponent<eng::Label>()->enabled(), !win);
        EXPECT_EQ(engine().find("Canvas/Goal/Earned/Icon")->getComponent<eng::Sprite>()->enabled(), !win);
    }
}

// Needs no running game, as ScoreText is called without an object. Whole values lose the decimal
// point, also at zero and below, while 12.5 keeps its fraction.
TEST(ResultParts, AScoreReadsAsAWholeNumberWhenItIsOne) {
    const std::pair<float, const char*> cases[] = {{0, "0"}, {150, "150"}, {12.5f, "12.5"}, {-5, "-5"}};
    for (auto [score, text] : cases) EXPECT_EQ(ResultLabel::ScoreText(score), text);
}

}  // namespace
}  // namespace st::test
