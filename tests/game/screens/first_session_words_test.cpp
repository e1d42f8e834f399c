/*
 * Checks the words and pictures a new player meets in each language the game shows, and the play
 * on which the review prompt appears. The first tests call the word functions directly; the later
 * ones load real scenes and read labels and sprites back by their path. There the device language
 * is set before a scene is loaded, and a frame or two run before anything is read. The second
 * fixture extends the first with a desktop plug-in, whose prompt is detected as an object in the
 * scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/capsules/gacha_controller.h"
#include "game/data/settings/cache_data.h"
#include "game/layout/words.h"
#include "game/screens/tutorial.h"
#include "game/services/desktop_overlay.h"
#include "game/services/desktop_plugin.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

using PL = PictureLanguage;

// In English the last two digits come first: 11, 12 and 13 take th whatever stands before them, so
// 111 and 1013 do too. Otherwise the last digit decides, which gives 21st, 22nd and 101st. The
// other languages wrap the plain number.
TEST(Words, TheRankIsWrittenAsEachLanguageWritesIt) {
    struct Case {
        int rank;
        const char* ja;
        const char* en;
        const char* zh;  // both Chinese forms
    };
    const Case cases[] = {
        {1, "1位", "1st", "第1名"},
        {2, "2位", "2nd", "第2名"},
        {3, "3位", "3rd", "第3名"},
        {4, "4位", "4th", "第4名"},
        {10, "10位", "10th", "第10名"},
        {11, "11位", "11th", "第11名"},
        {12, "12位", "12th", "第12名"},
        {13, "13位", "13th", "第13名"},
        {21, "21位", "21st", "第21名"},
        {22, "22位", "22nd", "第22名"},
        {23, "23位", "23rd", "第23名"},
        {101, "101位", "101st", "第101名"},
        {111, "111位", "111th", "第111名"},
        {112, "112位", "112th", "第112名"},
        {1013, "1013位", "1013th", "第1013名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(words::rank(c.rank, PL::Japanese), c.ja);
        EXPECT_EQ(words::rank(c.rank, PL::English), c.en);
        EXPECT_EQ(words::rank(c.rank, PL::ChineseSimplified), c.zh);
        EXPECT_EQ(words::rank(c.rank, PL::ChineseTraditional), c.zh);
    }
}

// bestFormat returns a pattern with {0} left in place for the score; on the title screen "30s Best
// {0}" ends up as "30s Best 145". A length such as 45, which has no text of its own, falls back to
// the endless pattern just as 0 does.
TEST(Words, TheBestSaysWhichModeAndTheStageItsNumber) {
    struct Case {
        PL language;
        const char* endless;
        const char* thirty;
        const char* sixty;
        const char* stage7;
    };
    const Case cases[] = {
        {PL::Japanese, "ベスト {0}", "30秒 ベスト {0}", "60秒 ベスト {0}", "ステージ 7"},
        {PL::English, "Best {0}", "30s Best {0}", "60s Best {0}", "STAGE 7"},
        {PL::ChineseSimplified, "最高 {0}", "30秒 最高 {0}", "60秒 最高 {0}", "第7关"},
        {PL::ChineseTraditional, "最高 {0}", "30秒 最高 {0}", "60秒 最高 {0}", "第7關"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endless);
        EXPECT_EQ(words::bestFormat(0, c.language), c.endless);
        EXPECT_EQ(words::bestFormat(45, c.language), c.endless) << "a mode without a clock is endless";
        EXPECT_EQ(words::bestFormat(30, c.language), c.thirty);
        EXPECT_EQ(words::bestFormat(60, c.language), c.sixty);
        EXPECT_EQ(words::stage(7, c.language), c.stage7);
    }
}

// The line breaks are part of the expected text, so moving a break in a phrase needs the same
// change here.
TEST(Words, EachPhraseHasItsOwnTextInEveryLanguage) {
    struct Case {
        const char* key;
        const char* ja;
        const char* en;
        const char* cns;
        const char* cnt;
    };
    const Case cases[] = {
        {"mission_goal", "キャラを落とさずに\n下の台まで届けよう！",
         "Bring your buddy down to the plate\nwithout falling off!",
         "别让小伙伴掉下去，\n把它送到底下的平台！", "別讓小夥伴掉下去，\n把它送到底下的平台！"},
        {"tutorial_done", "いいね！準備OK！", "Nice! You're ready.", "太棒了！准备好了！",
         "太棒了！準備好了！"},
        {"no_such_phrase", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(words::phrase(c.key, PL::Japanese), c.ja);
        EXPECT_EQ(words::phrase(c.key, PL::English), c.en);
        EXPECT_EQ(words::phrase(c.key, PL::ChineseSimplified), c.cns);
        EXPECT_EQ(words::phrase(c.key, PL::ChineseTraditional), c.cnt);
    }
}

// The real scenes, in each language the game shows.
class FirstSessionWords : public TowerPlayRun {
protected:
    // A missing object or label gives a marker holding the path, so a wrong path fails the
    // comparison with a readable message instead of a null access.
    std::string text(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        eng::Label* label = o ? o->getComponent<eng::Label>() : nullptr;
        return label ? label->text : "<no label at " + path + ">";
    }
    // The name is enough to tell the language versions of a picture apart, as they differ in their
    // ending: _en, _cns, _cnt, and none for Japanese.
    std::string sprite(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        eng::Sprite* s = o ? o->getComponent<eng::Sprite>() : nullptr;
        return s ? s->spriteName : "<no sprite at " + path + ">";
    }
    /// The first play of a new player: the tutorial, its three guided taps done.
    void playTheTutorial() {
        MainManager::CreateSelf();
        ASSERT_EQ(engine().loadSceneNow("Game"), "");
        frames(2);
        // The flag is checked before and after the taps, so a play that never was a tutorial
        // cannot pass for a finished one.
        ASSERT_TRUE(game()->isTutorial);
        for (int step = 0; step < 3; step++) {
            // The list is fetched again for each step and checked before its first tile is tapped,
            // since the tap before may have changed it.
            auto* list = game()->tiles();
            ASSERT_TRUE(list && !list->empty());
            tapBlock(*(*list)[0]);
            frames(1);
        }
        ASSERT_FALSE(game()->isTutorial);
    }
};

// One engine runs through all the languages, so each pass sets the language, scores and mode again
// and loads its scenes anew.
TEST_F(FirstSessionWords, TheTitlesBestMissionBannerAndCapsulePriceSpeakTheDeviceLanguage) {
    struct Case {
        const char* language;
        const char* best30;
        const char* stage;
        const char* goal;  // key of the phrase
        const char* doubled;
    };
    // The goal column holds only the opening words of the banner's text, and the doubled column
    // the name of the sprite expected for that language.
    const Case cases[] = {
        {"ja", "30秒 ベスト 145", "ステージ 3", "キャラを落とさずに", "popup_text_doubled"},
        {"en", "30s Best 145", "STAGE 3", "Bring your buddy", "popup_text_doubled_en"},
        {"zh-Hans", "30秒 最高 145", "第3关", "别让小伙伴", "popup_text_doubled_cns"},
        {"zh-Hant", "30秒 最高 145", "第3關", "別讓小夥伴", "popup_text_doubled_cnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        engine().platform().systemLanguage = c.language;
        // The engine is shared by the passes, so the manager is made only when none is there yet.
        if (!engine().find("MainManager")) MainManager::CreateSelf();
        StringIntDictionary table;
        // Scores are keyed by the mode's number written as text. The endless 200 is higher than
        // the 145 of the 30 second mode, so a title showing 145 must have read the current mode's
        // entry and not the highest one.
        table.set("0", 200);
        table.set("30", 145);
        UserData::HighScoreDict(table);
        UserData::setCurrentGameMode(30);
        ASSERT_EQ(engine().loadSceneNow("Title"), "");
        frames(2);
        EXPECT_EQ(text("Canvas/Record/Label"), c.best30);

        ASSERT_EQ(engine().loadSceneNow("Gacha"), "");
        frames(2);
        // The price is a bare number, so the same text is expected in every language.
        EXPECT_EQ(text("Canvas/Tap/Price/Label"), std::to_string(GachaController::GACHA_CONDITION_COIN));

        startPlay(0, 3);
        ASSERT_TRUE(engine().find("Canvas/MissionBanner")->activeInHierarchy());
        EXPECT_EQ(text("Canvas/MissionBanner/Stage"), c.stage);
        EXPECT_TRUE(text("Canvas/MissionBanner/Goal").starts_with(c.goal))
            << text("Canvas/MissionBanner/Goal");
        // After the video the card says what happened, not the offer again.
        engine().find("Canvas/FirstClearAfterVideoPopup")->setActive(true);
        frames(1);
        EXPECT_EQ(sprite("Canvas/FirstClearAfterVideoPopup/Text"), c.doubled);
    }
}

// The notice must not pause anything, so the play is checked both while it is up and after it has
// gone.
TEST_F(FirstSessionWords, TheTutorialSaysItIsDoneForAMomentWithoutStoppingThePlay) {
    engine().platform().systemLanguage = "en";
    playTheTutorial();
    eng::SceneObject* done = engine().find("Canvas/TutorialDone");
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_EQ(text("Canvas/TutorialDone"), "Nice! You're ready.");
    EXPECT_TRUE(manager()->IsPlayingGame());
    // This is the notice's full time at 60 frames a second, plus two spare frames so that rounding
    // cannot leave it up at the check.
    frames(static_cast<int>(Tutorial::kDoneSeconds * 60) + 2);
    EXPECT_FALSE(done->activeSelf());
    EXPECT_TRUE(manager()->IsPlayingGame());
}

// The desktop plug-in answers, its clock fixed, its data in the run's folder.
class FirstSessionReview : public FirstSessionWords {
protected:
    // Ownership of the plug-in passes to the caller. With its clock held at one value, the outcome
    // does not depend on the day the test runs.
    std::unique_ptr<NativeBridge> makeBridge() override {
        auto plugin = std::make_unique<DesktopPlugin>(DesktopPlugin::AdMode::None);
        plugin->setClock([] { return std::int64_t(1700000000); });
        return plugin;
    }
    // The overlay's object being in the scene is taken as the prompt, so whatever else put that
    // object there would count as one too.
    bool prompting() { return engine().find(DesktopOverlay::kObjectName) != nullptr; }
    /// Lets the character fall off and waits for the result screen.
    void fallToTheResult() {
        // The fall gets up to 60 * 8 = 480 frames to reach the result; the two frames after it
        // give the screen time to settle before prompting() is asked.
        pushOff();
        ASSERT_TRUE(runUntil([this] { return sceneName() == "Result"; }, 60 * 8));
        frames(2);
    }
};

// The tutorial counts as play 1, so the loop starts at 2. Each play sets a record, yet the prompt
// must stay away until the last pass, which shows that a record alone does not bring it up.
TEST_F(FirstSessionReview, TheTutorialPlayNeverAsksForAReviewAndTheFifthRecordDoes) {
    engine().platform().dataDir = prefsFile().parent_path().string();
    playTheTutorial();
    fallToTheResult();
    EXPECT_TRUE(CacheData::Entity().IsNewRecored) << "the tutorial play set the first record";
    EXPECT_FALSE(prompting());
    for (int play = 2; play <= DesktopPlugin::kReviewMinimumPlays; play++) {
        SCOPED_TRACE(play);
        startPlay(0, 0);
        // The added score rises with the play, 200 on play 2 and 300 on play 3, so that each play
        // can beat the one before.
        game()->AddScore(100 * play);
        fallToTheResult();
        // Asserted first, so that a missing prompt cannot be put down to a play without a record.
        ASSERT_TRUE(CacheData::Entity().IsNewRecored);
        EXPECT_EQ(prompting(), play == DesktopPlugin::kReviewMinimumPlays);
    }
}

}  // namespace
}  // namespace st::test
