/*
 * Runs the game with a recording plug-in in place of the native one and checks the exact calls
 * that the ad, ranking, share and common managers send. A test starts the game, changes screen or
 * calls a manager, runs frames, and then takes the plug-in's record, which also empties it.
 * Answers travel the other way: a test posts one to a named object, and it takes effect once
 * frames have run. Calls left over from an earlier step would spoil the next comparison, so the
 * helpers and tests clear the record between steps. The last test needs no game and checks the
 * string helpers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/data/codec/decimal128.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/util/string_utility.h"
#include "game/services/ad_manager.h"
#include "game/services/common_native_manager.h"
#include "game/services/plugin_methods.h"
#include "game/services/ranking_label.h"
#include "game/services/ranking_manager.h"
#include "game/services/share_manager.h"
#include "game/services/tweet_button_assistant.h"
#include "game/services/tweet_button_on_mission_result.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using Calls = std::vector<std::string>;
using eng::LogLevel;

class NativeServicesTest : public GameRun {
protected:
    /// The game started on the title, its first frame run and the plug-in's record cleared.
    void startOnTitle() {
        // The frame lets start-up finish, and what it sent, such as updateAd(0), is then thrown
        // away.
        start();
        frames(1);
        plugin().take();
    }
    /// The result screen's rank label, started; the plug-in's record holds what it asked then.
    RankingLabel* rankLabelOnResult() {
        PrefsUtility::Save(PrefKey::RESULT_TUTORIAL, false);  // a later play's result shows the rank
        moveTo("Result");
        // Drops what loading the screen sent, such as updateAd(4), before the frame in which the
        // label starts and asks its question.
        plugin().take();
        frames(1);
        // The screen's own question, whether a video could pay the coins again, is not the rank's.
        std::erase(plugin().calls, "_IsCanShowVideo()");
        // Found by name, as the plug-in's answers find it.
        eng::SceneObject* o = engine().find(NativeTarget::RankingLabel);
        // Null when the object or its label component is missing, so callers that use the label
        // check it first.
        return o ? o->getComponent<RankingLabel>() : nullptr;
    }
    void answerRank(const std::string& value) {
        plugin().post(NativeTarget::RankingLabel, NativeCallbackName::UpdateRanking, value);
        // Within these two frames the answer is delivered and a label that has a board sends its
        // next question, which tests then read from the record.
        frames(2);
    }
};

// Lists the known manager and bridge types in the order the components sit on the object. Other
// components are skipped, so the result shows the order in which the listed ones were added.
std::vector<std::string> componentTypes(const eng::SceneObject& o) {
    std::vector<std::string> out;
    for (const auto& c : o.components()) {
        if (dynamic_cast<CommonNativeManager*>(c.get())) out.push_back("CommonNativeManager");
        if (dynamic_cast<CommonNativePlugin*>(c.get())) out.push_back("CommonNativePlugin");
        if (dynamic_cast<RankingManager*>(c.get())) out.push_back("RankingManager");
        if (dynamic_cast<RankingPlugin*>(c.get())) out.push_back("RankingPlugin");
        if (dynamic_cast<ShareManager*>(c.get())) out.push_back("ShareManager");
        if (dynamic_cast<SharePlugin*>(c.get())) out.push_back("SharePlugin");
        if (dynamic_cast<AdManager*>(c.get())) out.push_back("AdManager");
        if (dynamic_cast<AdPlugin*>(c.get())) out.push_back("AdPlugin");
    }
    return out;
}

TEST_F(NativeServicesTest, StartUpMakesThePluginObjectOnceAndAnnouncesTheFirstScreen) {
    eng::LogCapture log;
    start();
    frames(1);

    eng::SceneObject* native = engine().find("MainManager/NativeManager");
    ASSERT_NE(native, nullptr);
    // Each manager's bridge is added by its Init, before the next manager.
    EXPECT_EQ(
        componentTypes(*native),
        (std::vector<std::string>{"CommonNativeManager", "CommonNativePlugin", "RankingManager",
                                  "RankingPlugin", "ShareManager", "SharePlugin", "AdManager", "AdPlugin"}));
    EXPECT_EQ(plugin().created, std::vector<std::string>{"com.stacktumble.game.CommonPlugin"});
    EXPECT_EQ(plugin().take(), Calls{"updateAd(0)"});

    std::vector<std::string> order;
    // Reduces the log to the four watched messages in the order they were written. A message
    // logged twice would be listed twice and fail the comparison.
    for (const auto& r : log.records())
        for (const char* line : {"ネイティブプラグイン名 : com.stacktumble.game.CommonPlugin",
                                 "OnLoadedScene + 0", "UpdateAdByScene : 0", "OnInitNative : False"})
            if (r.message == line) order.push_back(line);
    EXPECT_EQ(order,
              (std::vector<std::string>{"ネイティブプラグイン名 : com.stacktumble.game.CommonPlugin",
                                        "OnLoadedScene + 0", "UpdateAdByScene : 0", "OnInitNative : False"}));
    EXPECT_TRUE(AdManager::Instance()->IsInitialized());
    EXPECT_FALSE(AdManager::Instance()->IsRevewing());
    EXPECT_EQ(AdManager::PlayTimes(), 1);
}

TEST_F(NativeServicesTest, APluginObjectThatCannotBeMadeLeavesEveryCallUnsent) {
    // Set before the game starts, because the plug-in object is made during start-up.
    plugin().canCreate = false;
    eng::LogCapture log;
    start();
    frames(1);
    RankingManager::Instance()->ReportScore(5);
    CommonNativeManager::Instance()->ReportToFlurry("Normal_Tap");
    // A question that cannot be sent must still return an answer, and that answer is no.
    EXPECT_FALSE(AdManager::Instance()->CanShowVideoAds());
    EXPECT_EQ(plugin().take(), Calls{});
    EXPECT_TRUE(log.contains(LogLevel::Error, "no native plug-in object: reportScore not sent"));
}

TEST_F(NativeServicesTest, LeavingTheTitleMakesTheAdsFollowEveryScreenAndTheResultCountsAPlay) {
    startOnTitle();
    // With an argument PlayCount stores the value; without one, as in the loop below, it reads it
    // back.
    UserData::PlayCount(4);
    // A player past the tutorial play: the result shows its rank rather than the tutorial panel.
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
    struct Step {
        const char* scene;
        Calls sent;
        // The count expected after the screen has loaded. Only the result screen raises it, from 4
        // to 5 on the first visit and to 6 on the second.
        int playCount;
    };
    // The result screen asks whether a video could double the coins, and its rank label asks for
    // its board once it starts.
    const Step route[] = {
        {"Game", {"updateAd(3)"}, 4},
        {"Result", {"updateAd(4)", "_IsCanShowVideo()", "getUserRanking()"}, 5},
        {"Title", {"updateAd(0)"}, 5},
        {"Collection", {"updateAd(1)"}, 5},
        {"Gacha", {"updateAd(2)"}, 5},
        {"ModeSelect", {"updateAd(7)"}, 5},
        {"Result", {"updateAd(4)", "_IsCanShowVideo()", "getUserRanking()"}, 6},
    };
    // The route ends on a second result screen, which shows that the calls and the count repeat on
    // a later visit.
    for (const Step& s : route) {
        moveTo(s.scene);
        frames(1);
        EXPECT_EQ(plugin().take(), s.sent) << s.scene;
        EXPECT_EQ(UserData::PlayCount(), s.playCount) << s.scene;
    }
}

TEST_F(NativeServicesTest, ANewRecordAsksForTheReviewPromptOnEveryResultLoad) {
    startOnTitle();
    // The false in the middle shows that the prompt follows the flag at each load and does not
    // linger from the load before.
    for (bool newRecord : {true, false, true}) {
        CacheData::Entity().IsNewRecored = newRecord;
        moveTo("Result");
        Calls sent = plugin().take();
        // Loading the result sends other calls too, so the prompt is counted rather than the whole
        // record compared.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "showReviewPopup()"), newRecord ? 1 : 0);
        moveTo("Title");
    }
}

TEST_F(NativeServicesTest, PlayCountMilestonesAndStageClearsReachAnalytics) {
    struct Case {
        std::int64_t count;
        bool reported;
    };
    // The reported counts here are one digit followed by nothing but zeros, up to 100000. 150 and
    // 1010 have a second non-zero digit, and 200000 lies above the largest reported one.
    const Case cases[] = {{1, true},      {10, true},      {11, false},  {20, true},   {100, true},
                          {150, false},   {200, true},     {1000, true}, {3000, true}, {70000, true},
                          {100000, true}, {200000, false}, {1010, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CommonNativeManager::IsReportedPlayCount(c.count), c.reported) << c.count;

    startOnTitle();
    // 30 is a milestone and 31 is not, so two requests leave a single PLAY_COUNT entry in the
    // record.
    UserData::PlayCount(30);
    CommonNativeManager::Instance()->ReportPlayCountToFlurryIfneeded();
    UserData::PlayCount(31);
    CommonNativeManager::Instance()->ReportPlayCountToFlurryIfneeded();
    // Stage clears have no milestones in play here: the stage number goes straight into the event
    // name.
    CommonNativeManager::Instance()->ReportClearStageNo(5);
    EXPECT_EQ(plugin().take(), (Calls{"reportToFlurry(PLAY_COUNT:30)", "reportToFlurry(STAGE_5_CLEAR)"}));
}

TEST_F(NativeServicesTest, TheMoreAppsPageFollowsTheSystemLanguage) {
    startOnTitle();
    // "ja-JP" must count as Japanese too, so the language is not matched as a whole word.
    // Languages other than Japanese, zh-Hans among them, get the same page as English.
    for (auto [lang, call] :
         {std::pair{"ja", "showCommonWebJPN()"}, std::pair{"ja-JP", "showCommonWebJPN()"},
          std::pair{"en", "showCommonWebUSA()"}, std::pair{"zh-Hans", "showCommonWebUSA()"}}) {
        // Changed while the game runs, so the manager has to read the language at each call rather
        // than once at start-up.
        engine().platform().systemLanguage = lang;
        CommonNativeManager::Instance()->ShowCommonWeb();
        EXPECT_EQ(plugin().take(), Calls{call}) << lang;
    }
}

TEST_F(NativeServicesTest, ScoresReachTheLeaderboardsInEveryForm) {
    startOnTitle();
    eng::LogCapture log;
    RankingManager& ranking = *RankingManager::Instance();
    // Without a board number the score goes to board 1. A whole number is sent as it is, while a
    // float or decimal is multiplied by 100 and cut to a whole number: 12.345 becomes 1234.5, then
    // 1234, and -0.5 becomes -50.
    ranking.ReportScore(120);
    ranking.ReportScore(2, 450);
    // With a board number a float is not multiplied, only cut, so 99.9 is sent as 99.
    ranking.ReportScore(3, 99.9f);
    ranking.ReportScore(12.345f);
    ranking.ReportScore(-0.5f);
    std::string error;
    ranking.ReportScore(*Decimal128::parse("12.345", ".", error));
    ranking.ReportScore(*Decimal128::parse("7", ".", error));
    EXPECT_EQ(plugin().take(),
              (Calls{"reportScore(1,120)", "reportScore(2,450)", "reportScore(3,99)", "reportScore(1,1234)",
                     "reportScore(1,-50)", "reportScore(1,1234)", "reportScore(1,700)"}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "2, スコア:450"));
    // The log shows the multiplied score before its fraction is cut, so 1234.5 is written although
    // 1234 is sent.
    EXPECT_TRUE(log.contains(LogLevel::Info, "1, スコア:1234.5"));
}

TEST_F(NativeServicesTest, ShowingTheLeaderboardAlsoAsksForItsInterstitial) {
    startOnTitle();
    RankingManager::Instance()->ShowLeaderBoard();
    // Shown a second time to check that the interstitial is asked for on each showing, not just
    // the first.
    RankingManager::Instance()->ShowLeaderBoard();
    EXPECT_EQ(plugin().take(), (Calls{"showLeaderBoard(0)", "showOptionalAdRank()", "showLeaderBoard(0)",
                                      "showOptionalAdRank()"}));
}

TEST_F(NativeServicesTest, TheRankLabelOnlyImprovesAndKeepsAsking) {
    // The expected texts end in 位, so the system language is set to Japanese before the game
    // starts.
    engine().platform().systemLanguage = "ja";
    startOnTitle();
    // The stored mode decides which board the label asks for; 0 gives getUserRanking.
    UserData::setCurrentGameMode(0);
    RankingLabel* label = rankLabelOnResult();
    ASSERT_NE(label, nullptr);
    eng::Label* text = label->object().getComponent<eng::Label>();
    // The first question is sent when the label starts, before any answer has arrived.
    EXPECT_EQ(plugin().take(), Calls{"getUserRanking()"});
    struct Answer {
        const char* value;
        const char* shown;
    };
    // A bad answer leaves the label alone; the plug-in is asked again after every answer.
    const Answer answers[] = {{"15", "15位"},  {"15", "15位"}, {"12", "12位"}, {"20", "12位"},
                              {"abc", "12位"}, {"", "12位"},   {"-3", "12位"}, {"1.5", "12位"},
                              {"0", "12位"},   {" 9 ", "9位"}};
    // A smaller number is a better rank: 12 replaces 15, while 20 afterwards leaves 12 showing.
    // Zero, negative, fractional and non-numeric answers change nothing, but spaces around a valid
    // number are accepted, so " 9 " is shown as 9位.
    for (const Answer& a : answers) {
        answerRank(a.value);
        EXPECT_EQ(text->text, a.shown) << a.value;
        EXPECT_EQ(plugin().take(), Calls{"getUserRanking()"}) << a.value;
    }
    // The label keeps the best rank as a number as well, and the next answers are compared with
    // it.
    EXPECT_EQ(label->oldValue, 9);
}

TEST_F(NativeServicesTest, TheRankLabelAsksForTheStoredModesBoardOnly) {
    startOnTitle();
    struct Case {
        int mode;
        Calls asked;
    };
    const Case cases[] = {
        {0, {"getUserRanking()"}}, {30, {"getUserRanking30s()"}}, {60, {"getUserRanking60s()"}}, {45, {}}};
    for (const Case& c : cases) {
        // Stored before the result loads, because the label asks its question as soon as it
        // starts.
        UserData::setCurrentGameMode(c.mode);
        RankingLabel* label = rankLabelOnResult();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(plugin().take(), c.asked) << c.mode;
        // Mode 45 has no board. Posting an answer to such a label must not start it asking either.
        if (c.asked.empty()) {
            label->object().getComponent<eng::Label>()->text = "-";
            answerRank("3");
            EXPECT_EQ(plugin().take(), Calls{});
        }
        // Leaving the result means the next round gets a newly made label; the calls sent by the
        // move are then cleared.
        moveTo("Title");
        plugin().take();
    }
}

TEST_F(NativeServicesTest, ARankAnswerAfterTheResultScreenIsGoneIsDropped) {
    startOnTitle();
    UserData::setCurrentGameMode(0);
    rankLabelOnResult();
    // Leaving the result screen removes the label, so the answer posted below finds no object with
    // that name.
    moveTo("Title");
    plugin().take();
    eng::LogCapture log;
    answerRank("4");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no active object 'RankingLabel'"));
    EXPECT_EQ(plugin().take(), Calls{});
}

class ShareTest : public NativeServicesTest {
protected:
    // Fixes the data folder and the language before the game starts, since the expected picture
    // path and the English share texts depend on them.
    void SetUp() override {
        NativeServicesTest::SetUp();
        engine().platform().dataDir = "/data";
        engine().platform().systemLanguage = "en";
    }
    /// The hashtag line and the store address that end every share.
    static std::string tail() { return "\n#StackTumble\n" + ProjectSetting::Entity().StoreURL(); }
    /// Runs past the share's one-second wait.
    Calls shared() {
        // At 60 frames a second this is one frame more than the wait lasts.
        frames(61);
        return plugin().take();
    }
};

TEST_F(ShareTest, EachPlaceSharesItsTextAndOnlyTitleClearAndMissAttachThePicture) {
    startOnTitle();
    // The stage number and the score below appear in the expected texts, as "Lv : 7" and "1234.5".
    UserData::setCurrentGameStage(7);
    CacheData::Entity().CurrentScore = 1234.5f;
    const std::string picture = "/data/Screenshot.png";
    // A place to share from, the clear flag cached at that moment, and the calls expected after
    // the wait. The flag must not affect the text: Result reads the same with either value, and
    // MissionMiss says Failed even when it is true.
    struct Case {
        ShareLocation at;
        bool cachedClear;
        Calls sent;
    };
    const Case cases[] = {
        {ShareLocation::Title,
         false,
         {"_IsCanShareTwitter()",
          "launchTwitterWithImage(Don't drop down me!" + tail() + "," + picture + ")"}},
        {ShareLocation::Result, true, {"launchTwitterWithMessage(Hey!\n#My Score :1234.5" + tail() + ")"}},
        {ShareLocation::Result, false, {"launchTwitterWithMessage(Hey!\n#My Score :1234.5" + tail() + ")"}},
        {ShareLocation::Clear,
         false,
         {"_IsCanShareTwitter()",
          "launchTwitterWithImage(Hey!\n#My Score :{0}" + tail() + "," + picture + ")"}},
        {ShareLocation::MissionClear,
         false,
         {"launchTwitterWithMessage(Mission Lv : 7  \nClear!!" + tail() + ")"}},
        {ShareLocation::MissionMiss,
         true,
         {"launchTwitterWithMessage(Mission Lv : 7  \nFailed!!" + tail() + ")"}},
    };
    // Picture shares ask this first and launch only on a yes; shares of text alone do not ask.
    plugin().answers["_IsCanShareTwitter"] = true;
    for (const Case& c : cases) {
        CacheData::Entity().IsClear = c.cachedClear;
        ShareManager::Instance()->Tweet(c.at);
        // Half the wait has passed, and not even the permission question may have been sent yet.
        frames(30);
        EXPECT_EQ(plugin().take(), Calls{}) << "shared before the second was up";
        EXPECT_EQ(shared(), c.sent) << static_cast<int>(c.at);
    }
}

TEST_F(ShareTest, WithoutPermissionAPictureShareOnlyAsksForIt) {
    startOnTitle();
    // On a no, the permission request takes the place of the launch, and no share follows within
    // the wait.
    plugin().answers["_IsCanShareTwitter"] = false;
    ShareManager::Instance()->Tweet(ShareLocation::Title);
    EXPECT_EQ(shared(), (Calls{"_IsCanShareTwitter()", "_RequestPermission()"}));
}

TEST_F(ShareTest, TheLogCountsTheTextInUtf16Units) {
    startOnTitle();
    eng::LogCapture log;
    engine().find("MainManager/NativeManager")->getComponent<SharePlugin>()->Tweet("ab😀あ", "");
    // The two letters and あ count one unit each and the emoji two, which makes 5. Counting
    // characters would give 4 and counting UTF-8 bytes 9.
    EXPECT_TRUE(log.contains(LogLevel::Info, "Tweet 文字数 : 5\nab😀あ"));
    EXPECT_EQ(shared(), Calls{"launchTwitterWithMessage(ab😀あ)"});
}

TEST_F(ShareTest, TheShareButtonsPlayTheirSoundAndShareFromTheirPlace) {
    startOnTitle();
    UserData::setCurrentGameStage(3);
    struct Case {
        int playWin;
        const char* text;
    };
    for (const Case& c : {Case{1, "Mission Lv : 3  \nClear!!"}, Case{0, "Mission Lv : 3  \nFailed!!"}}) {
        // The mission button takes its place from the stored outcome: 1 shares the clear text and
        // 0 the failed one.
        UserData::isPlayWin(c.playWin);
        auto* button = engine().createObject("Share")->addComponent<TweetButtonOnMissionResult>();
        // Gives the new button a frame to start before it is clicked.
        frames(1);
        eng::UiModule::click(button->object());
        EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
        EXPECT_EQ(shared(), Calls{"launchTwitterWithMessage(" + std::string(c.text) + tail() + ")"});
        // Stopped so that the count of one in the next round can come only from that round's
        // click.
        SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
    }
    auto* fromResult = engine().createObject("ShareResult")->addComponent<TweetButtonAssistant>();
    // This button takes its place from a field instead of the stored outcome. The last round
    // stored a loss, yet the clear text is shared.
    fromResult->_location = ShareLocation::MissionClear;
    eng::UiModule::click(fromResult->object());
    EXPECT_EQ(shared(), Calls{"launchTwitterWithMessage(Mission Lv : 3  \nClear!!" + tail() + ")"});
}

TEST(StringUtilityTest, FormatsCountsAndWritesFloatsAsThePlatformDoes) {
    // Each {0} in the format is replaced, but the inserted text is not searched again, so the {0}
    // inside the value stays.
    EXPECT_EQ(StringUtility::FormatWith("Lv {0} and {0}", "{0}7"), "Lv {0}7 and {0}7");
    EXPECT_EQ(StringUtility::FormatWith("no slot", "x"), "no slot");

    struct Length {
        const char* text;
        std::size_t units;
    };
    // Characters outside the basic plane take two units, as the emoji does. Bytes that are not
    // valid UTF-8 count one each, so "a" followed by a cut-off three-byte character with two bytes
    // left gives 3.
    for (const Length& c : {Length{"", 0}, Length{"abc", 3}, Length{"あい", 2}, Length{"😀", 2},
                            Length{"\xff\xfe", 2}, Length{"a\xe3\x81", 3}})
        EXPECT_EQ(StringUtility::Utf16Length(c.text), c.units) << c.text;

    struct Float {
        float value;
        const char* text;
    };
    // Expects the shortest digits that identify the float, so 0.1f is "0.1" and whole values have
    // no decimal point. 1e7 is written out in full, while 1e20 takes the exponent form with a
    // capital E and a plus sign.
    for (const Float& c : {Float{0, "0"}, Float{1234.5f, "1234.5"}, Float{12.345f, "12.345"}, Float{-3, "-3"},
                           Float{0.1f, "0.1"}, Float{1e20f, "1E+20"}, Float{1e7f, "10000000"}})
        EXPECT_EQ(StringUtility::FloatText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace st::test
