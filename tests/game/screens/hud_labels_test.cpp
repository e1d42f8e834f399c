/*
 * Checks what the HUD and menu labels show for given user data and play events. A test stores its
 * data, calls enter(), puts the component on an object and steps frames, because the labels read
 * their sources as they start and, for some, again later. In-play labels get their changes through
 * the GameManager, while the menu coin label polls the stored count on game time. Storage and the
 * running scene last through a whole test, so tests that loop over cases set the state again and
 * usually destroy the old label before the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "game/data/constants/play_flag_key.h"
#include "game/screens/best_label.h"
#include "game/screens/game_coin_label.h"
#include "game/screens/game_score_label.h"
#include "game/screens/game_stage_no_label.h"
#include "game/screens/ingame_coin_label.h"
#include "game/screens/label_coin.h"
#include "game/screens/title_best_label.h"
#include "game/screens/title_record_label.h"
#include "tests/game/screens/ui_run.h"

namespace st::test {
namespace {

using HudLabels = UiRun;

// The expectations follow AddScore and AddCoin with no frame between, so these labels have to
// update inside the event itself. The coin label starts from the 12 stored coins and adds to them:
// 12 + 1 = 13.
TEST_F(HudLabels, ScoreAndCoinLabelsFollowThePlayAndOutliveNoHandler) {
    UserData::coinCount(12);
    enter();
    GameManager* manager = addGameManager();
    auto* score = onLabel<GameScoreLabel>("Score", "stale");
    auto* custom = onLabel<GameScoreLabel>("Custom");
    custom->_textFormat = "Score {0}pt";
    auto* coin = onLabel<GameCoinLabel>("Coin");
    frames(1);
    EXPECT_EQ(text(*score), "0");  // before any score change
    EXPECT_EQ(text(*custom), "Score 0pt");
    EXPECT_EQ(text(*coin), "12");

    manager->AddScore(5, 0);
    manager->AddScore(5, 0);
    manager->AddCoin(1);
    EXPECT_EQ(text(*score), "10");
    EXPECT_EQ(text(*custom), "Score 10pt");
    EXPECT_EQ(text(*coin), "13");

    // A label that is gone is dropped from the events, not called.
    score->object().destroy();
    coin->object().destroy();
    frames(1);
    manager->AddScore(5, 0);
    manager->AddCoin(1);
    // 10 + 5 = 15: removing one score label leaves the other one subscribed.
    EXPECT_EQ(text(*custom), "Score 15pt");
}

TEST_F(HudLabels, TheCoinLabelSitsLowerWithoutAStageLine) {
    struct Case {
        const char* tutorialFlag;  // "" when the flag was never stored
        int stage;
        float y;
    };
    // The higher place, y 640, needs both a finished tutorial (flag stored as false) and a stage
    // other than 0. Stage 3 with the flag true stays at 530, and so does stage 0 with the flag
    // false.
    const Case cases[] = {{"", 3, 530}, {"true", 3, 530}, {"false", 0, 530}, {"false", 3, 640}};
    enter();
    addGameManager();
    for (const auto& c : cases) {
        const std::string flag = c.tutorialFlag;
        if (flag.empty())
            PrefsUtility::Store().deleteKey(PrefKey::FIRST_TIME_TUTORIAL);
        else
            PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, flag == "true");
        UserData::setCurrentGameStage(c.stage);
        auto* coin = onLabel<GameCoinLabel>("Coin");
        // Starting at y 0, which is neither result, proves that the label moved. The x of -120
        // proves that it changes y alone.
        coin->object().setLocalPosition({-120, 0, 0});
        frames(1);
        EXPECT_EQ(coin->object().localPosition().y, c.y) << flag << " " << c.stage;
        EXPECT_EQ(coin->object().localPosition().x, -120);
        coin->object().destroy();
    }
}

// Padding adds zeros up to two digits and never cuts, so 7 gives 07 and 123 stays 123. The padded
// number then replaces {0} in the format.
TEST_F(HudLabels, TheStageNumberHasAtLeastTwoDigits) {
    struct Case {
        int stage;
        const char* format;
        const char* shown;
    };
    const Case cases[] = {
        {1, "{0}", "01"}, {7, "{0}", "07"}, {12, "{0}", "12"}, {123, "{0}", "123"}, {7, "Lv.{0}", "Lv.07"}};
    enter();
    for (const auto& c : cases) {
        CacheData::Entity().StageNo = c.stage;
        eng::SceneObject* o = engine().createObject("Stage");
        o->addComponent<eng::Label>();
        auto* label = o->addComponent<GameStageNoLabel>();
        label->_textFormat = c.format;
        frames(1);
        EXPECT_EQ(text(*label), c.shown);
        o->destroy();
    }
    // The minus sign does not count as a digit, so -3 is still padded.
    EXPECT_EQ(GameStageNoLabel::TwoDigits(-3), "-03");
}

TEST_F(HudLabels, TheCoinIconMovesLeftAsTheCountGrows) {
    struct Case {
        const char* count;
        float x;  // where the icon was put before, for texts that are no count
    };
    // The x depends on the number of digits, not on the value: 300, 283, 251 and 229 for one to
    // four digits, then 200 from five digits on. The 24-digit count is too large for a 64-bit
    // integer and must still land on 200, while the long negative text leaves the icon alone.
    const Case cases[] = {{"0", 300},     {"9", 300},
                          {"10", 283},    {"99", 283},
                          {"100", 251},   {"999", 251},
                          {"1000", 229},  {"9999", 229},
                          {"10000", 200}, {"123456789012345678901234", 200},
                          {"", 17},       {"12 coins", 17},
                          {"x", 17},      {"-99999999999999999999999", 17}};
    enter();
    auto* count = engine().createObject("Count")->addComponent<eng::Label>();
    auto* icon = engine().createObject("Icon")->addComponent<IngameCoinLabel>();
    icon->_label = count;
    for (const auto& c : cases) {
        // 17 is none of the five target positions, so an icon left alone can be told from one that
        // was placed.
        icon->object().setLocalPosition({17, 44, 0});
        count->text = c.count;
        frames(1);
        EXPECT_EQ(icon->object().localPosition().x, c.x) << '"' << c.count << '"';
        EXPECT_EQ(icon->object().localPosition().y, 44);
    }
}

// At 60 frames a second the refresh has to fall after frame 16 (0.27 s) and by frame 19 (0.32 s).
TEST_F(HudLabels, AMenuCoinLabelCatchesUpWithinAThirdOfASecondOfGameTime) {
    UserData::coinCount(10);
    enter();
    auto* coins = onLabel<LabelCoin>("Coins");
    frames(1);
    EXPECT_EQ(text(*coins), "10");
    UserData::coinCount(20);  // spent or won elsewhere on the screen
    frames(15);               // 0.27 s since the start
    EXPECT_EQ(text(*coins), "10");
    frames(3);
    EXPECT_EQ(text(*coins), "20");

    // With the time scale at 0 the label's timer gets no time, so even 120 frames bring no
    // refresh. Once the scale is back, 19 frames cover a whole interval whatever the timer held
    // before.
    engine().time().setTimeScale(0);
    UserData::coinCount(30);
    frames(120);
    EXPECT_EQ(text(*coins), "20");
    engine().time().setTimeScale(1);
    frames(19);
    EXPECT_EQ(text(*coins), "30");
    // The timer has to start over after a refresh; if it kept growing, the label would refresh on
    // each later frame.
    EXPECT_LT(coins->_timeCount, LabelCoin::kRefreshSeconds);
}

TEST_F(HudLabels, BestLabelsShowTheCurrentModesRecordOrZero) {
    StringIntDictionary table;
    table.set("0", 50);
    table.set("30", 120);
    table.set("1", 77);
    UserData::HighScoreDict(table);
    struct Case {
        int mode;
        const char* shown;
    };
    // Mode 60 has no entry in the table and therefore shows 0.
    const Case cases[] = {{0, "50"}, {30, "120"}, {60, "0"}};
    enter();
    for (const auto& c : cases) {
        UserData::setCurrentGameMode(c.mode);
        auto* best = onLabel<BestLabel>("Best");
        auto* title = onLabel<TitleBestLabel>("TitleBest");
        title->_textFormat = "BEST {0}";
        frames(1);
        EXPECT_EQ(text(*best), c.shown) << c.mode;
        EXPECT_EQ(text(*title), "BEST " + std::string(c.shown)) << c.mode;
        best->object().destroy();
        title->object().destroy();
    }
    // The loop leaves the mode at 60, yet this label shows 77, the entry under key "1": it does
    // not follow the current mode.
    auto* record = onLabel<TitleRecordLabel>("Record");
    frames(1);
    EXPECT_EQ(text(*record), "Best 77");
}

TEST_F(HudLabels, ALabelComponentWithoutALabelSaysSoAndCarriesOn) {
    enter();
    eng::LogCapture log;
    auto* bare = engine().createObject("Bare")->addComponent<LabelCoin>();
    // 20 frames are longer than one refresh interval, so the periodic refresh also runs without a
    // label, not just the start.
    frames(20);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "LabelCoin: no Label on 'Bare'"));
    EXPECT_TRUE(bare->isStarted());
}

}  // namespace
}  // namespace st::test
