/*
 * Drives the ad manager and the advertising buttons inside a headless game and compares the native
 * calls they make with expected lists. Outgoing calls are recorded by a plug-in double and read
 * with take(), which also empties the record; incoming results are posted to the native manager
 * and arrive in later frames. Most tests therefore start, clear the record, act, run frames and
 * then compare. Two further fixtures replace the bridge, one with nothing and one with the desktop
 * plug-in, to run the same managers without the double.
 */
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/constants/audio_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/project_setting.h"
#include "game/services/big_baner_assistant.h"
#include "game/services/cross_promotion_controller.h"
#include "game/services/desktop_plugin.h"
#include "game/services/house_ad_button_assistant.h"
#include "game/services/plugin_methods.h"
#include "game/services/ranking_manager.h"
#include "game/services/title_ad_button_assistant.h"
#include "game/services/video_reward_receiver.h"
#include "game/sound/bgm_manager.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using Calls = std::vector<std::string>;
using eng::LogLevel;

/// Stands in for the play's manager or the result screen, whichever the video result goes back to.
class RewardTaker : public eng::Component, public VideoRewardReceiver {
public:
    // One entry per call, so comparing with a one-element vector checks both the value and that
    // the result was delivered exactly once.
    std::vector<bool> results;
    void ContinueGame(bool isContinue) override { results.push_back(isContinue); }
};

class AdManagerTest : public GameRun {
protected:
    /// The tower scene's GameManager and the result screen's ResultButton take a video's end;
    /// with them switched off a stand-in takes it instead.
    RewardTaker* standInReceiver() {
        switchOffScreenReceivers();
        return engine().createObject("Taker")->addComponent<RewardTaker>();
    }
    void switchOffScreenReceivers() {
        // A name that is not found is skipped, so the helper works whichever of the two objects
        // the current scene holds.
        for (const char* name : {"GameManager", "ResultButton"})
            if (auto* o = engine().find(name)) o->setActive(false);
    }
    // Drops the calls made while starting, so a test's first take() begins with its own actions.
    void startOnTitle() {
        start();
        frames(1);
        plugin().take();
    }
    AdManager& ads() { return *AdManager::Instance(); }
    // Plays the native side. Posting merely queues the message; the two frames let it be
    // delivered, so a caller can check the effects straight away.
    void callback(const std::string& method, const std::string& argument = {}) {
        plugin().post(NativeTarget::NativeManager, method, argument);
        frames(2);
    }
    /// Records what the browser is asked to open.
    std::vector<std::string>& browser() {
        // The replacement answers true, as if the page had opened, and captures the fixture. The
        // returned reference is to the fixture's own list, so pages opened later appear in it
        // without asking again.
        engine().platform().openUrl = [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        };
        return opened_;
    }

private:
    std::vector<std::string> opened_;
};

TEST_F(AdManagerTest, EachScreenAndOverlaySendsItsAdSceneNumber) {
    startOnTitle();
    eng::LogCapture log;
    // Walks the manager's own table, so a scene added there is covered without touching this test.
    for (const auto& [name, number] : AdManager::SCENE_NO_DICT_FOR_AD()) {
        ads().UpdateAdWithScene(name, false);
        EXPECT_EQ(plugin().take(), Calls{"updateAd(" + std::to_string(number) + ")"}) << name;
    }
    ads().UpdateAdWithPause(true);
    ads().UpdateAdWithPause(false);
    ads().UpdateAdWithTitleHelp();
    // The three calls are compared as one sequence: 10000 when the pause overlay opens, 3 when it
    // closes, 1000 for the title help.
    EXPECT_EQ(plugin().take(), (Calls{"updateAd(10000)", "updateAd(3)", "updateAd(1000)"}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "UpdateAdByScene : 10000"));

    // A scene absent from the table sends nothing and leaves an error in the log, rather than
    // passing on a made-up number.
    ads().UpdateAdWithScene("Basics");
    EXPECT_EQ(plugin().take(), Calls{});
    EXPECT_TRUE(log.contains(LogLevel::Error, "UpdateAdByScene : no ad scene number for 'Basics'"));
}

TEST_F(AdManagerTest, TheEndOfAPlaySendsThePlayCountFromBeforeTheResultCountsIt) {
    startOnTitle();
    UserData::PlayCount(8);
    moveTo("Game");
    plugin().take();
    ads().ShowSplashAdIfNeeded(1);
    moveTo("Result");
    ads().ShowSplashAdIfNeeded(0);
    // The order carries the point: 8 goes out ahead of the result screen's updateAd(4), while the
    // count reads 9 afterwards. The ad was given the count as it stood during the play.
    EXPECT_EQ(plugin().take(), (Calls{"showOptionalAd(8)", "updateAd(4)", "showOptionalAdRank()"}));
    EXPECT_EQ(UserData::PlayCount(), 9);
}

TEST_F(AdManagerTest, StoredCountersStopAtTheirTopInsteadOfWrapping) {
    startOnTitle();
    // The largest 32-bit value, 2147483647. Adding one to it would overflow, so each counter is
    // set to it and then pushed once more through its normal route.
    constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
    PrefsUtility::Save(AdManager::PLAY_TIMES_KEY, kTop);
    // The argument does not matter for counting: a start-up callback with "false" raises the play
    // times too, as the start-up test below shows.
    callback(NativeCallbackName::OnInitNative, "false");
    EXPECT_EQ(AdManager::PlayTimes(), kTop) << "counted on every start";
    UserData::PlayCount(kTop);
    moveTo("Game");
    moveTo("Result");
    EXPECT_EQ(UserData::PlayCount(), kTop) << "counted on reaching the result";
}

TEST_F(AdManagerTest, VideosRectangleAndWallGoToThePlugin) {
    startOnTitle();
    for (bool canShow : {true, false}) {
        // Sets the scripted reply for this method. Asking again with the opposite reply shows that
        // the manager passes on the current answer and not an earlier one. Both questions appear
        // in the record below.
        plugin().answers["_IsCanShowVideo"] = canShow;
        EXPECT_EQ(ads().CanShowVideoAds(), canShow);
    }
    ads().ShowVideoAd();
    ads().ShowGameRect(true);
    ads().ShowGameRect(false);
    ads().ShowWallAd();
    EXPECT_EQ(plugin().take(), (Calls{"_IsCanShowVideo()", "_IsCanShowVideo()", "_ShowMovieAd()",
                                      "_ShowGameRect(true)", "_ShowGameRect(false)", "showWallAd()"}));
}

TEST_F(AdManagerTest, TheStartUpCallbackSettlesReviewingOnlyForExactlyTrue) {
    startOnTitle();
    struct Case {
        const char* argument;
        bool reviewing;
    };
    // "true" comes first on purpose: the next case, "True", then has to switch reviewing off
    // again, not just leave it unset.
    const Case cases[] = {{"true", true}, {"True", false}, {"", false}, {"garbage", false}, {"false", false}};
    // Read after the start, so the cases count on from whatever the start left behind.
    int playTimes = AdManager::PlayTimes();
    for (const Case& c : cases) {
        callback(NativeCallbackName::OnInitNative, c.argument);
        EXPECT_EQ(ads().IsRevewing(), c.reviewing) << c.argument;
        EXPECT_EQ(plugin().take(), Calls{"updateAd(0)"}) << c.argument;
        // The expected number goes up inside the check, one for each callback, whatever its
        // argument.
        EXPECT_EQ(AdManager::PlayTimes(), ++playTimes) << c.argument;
    }
}

TEST_F(AdManagerTest, AFinishedVideoContinuesWithTheRewardOnlyForExactlyTrue) {
    startOnTitle();
    struct Case {
        const char* scene;
        const char* argument;
        bool rewarded;
    };
    const Case cases[] = {{"Game", "true", true},   {"Game", "True", false}, {"Game", "", false},
                          {"Result", "true", true}, {"Result", "1", false},  {"Result", "false", false}};
    for (const Case& c : cases) {
        moveTo(c.scene);
        auto* taker = standInReceiver();
        eng::LogCapture log;
        callback(NativeCallbackName::FinishedPlayingMovieAd, c.argument);
        EXPECT_EQ(taker->results, std::vector<bool>{c.rewarded}) << c.scene << " " << c.argument;
        EXPECT_TRUE(
            log.contains(LogLevel::Info, c.rewarded ? "Video ads is finished !" : "Video ads is failed !"));
    }
}

TEST_F(AdManagerTest, AVideoResultWithNoScreenToTakeItIsLoggedAndHarmless) {
    startOnTitle();
    for (auto [scene, missing] :
         {std::pair{"Game", "GameManager is nothing"}, std::pair{"Result", "ResultButton is nothing"}}) {
        moveTo(scene);
        // A Ref turns empty when its object is destroyed, which a plain pointer could not show
        // after the scene change.
        eng::Ref<RewardTaker> kept(standInReceiver());
        plugin().post(NativeTarget::NativeManager, NativeCallbackName::FinishedPlayingMovieAd, "true");
        // The screen is left before the callback is delivered; a new play takes it, else nothing.
        SceneNavigator::Instance()->MoveScene(scene);
        // One frame brings in the new scene with its own receivers. They must be switched off
        // before the following frames deliver the callback, or they would take the result and
        // nothing would be logged.
        frames(1);
        switchOffScreenReceivers();
        eng::LogCapture log;
        frames(3);
        EXPECT_FALSE(kept);
        EXPECT_TRUE(log.contains(LogLevel::Error, missing)) << scene;
    }
}

TEST_F(AdManagerTest, InterstitialsPauseTheMusicUntilTheyFinish) {
    start();
    // The music begins a moment after the start. Without these frames the check that it stops
    // could pass without any music having played.
    frames(2);
    ASSERT_FALSE(music().empty());
    callback(NativeCallbackName::StartInterstial);
    EXPECT_EQ(music(), "");
    // The news that a video is ready arrives in the middle of the interstitial and must not bring
    // the music back.
    callback(NativeCallbackName::PreparedMovieAd);
    EXPECT_EQ(music(), "");
    callback(NativeCallbackName::FinishInterstial);
    EXPECT_FALSE(music().empty());

    eng::LogCapture log;
    // An unknown method name costs a warning and nothing else.
    callback("NoSuchCallback", "x");
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "native callback NoSuchCallback: nothing on 'NativeManager'"));
}

TEST(HouseAdBadgeTest, ShowsFromTenWholeDaysOn) {
    // A fixed moment in place of the real clock, so the limits can be hit to the tick.
    const DotNetDate now{DotNetDate::kTicksPerDay * 740000, DotNetDate::Kind::Local, false};
    // Gives the date that many ticks before `now`; a negative count gives a date in the future.
    auto before = [&](std::int64_t ticks) {
        return DotNetDate{now.ticks - ticks, DotNetDate::Kind::Local, false};
    };
    constexpr std::int64_t hour = DotNetDate::kTicksPerSecond * 3600;
    struct Case {
        DotNetDate lastPressed;
        bool badge;
    };
    // Whole days count: 9 days and 23 hours is still 9, so no badge, while exactly 10 days shows
    // it. The stored default, which stands for no press yet, shows it as well.
    const Case cases[] = {
        {before(DotNetDate::kTicksPerDay * 9 + hour * 23), false},
        {before(DotNetDate::kTicksPerDay * 10), true},
        {before(DotNetDate::kTicksPerDay * 400), true},
        {before(0), false},
        {before(-DotNetDate::kTicksPerDay * 30), false},  // a clock set back: the last press lies ahead
        {UserData::defaultTimeOfPushedHouseAdButton(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HouseAdButtonAssistant::ShowsNewBadge(c.lastPressed, now), c.badge)
            << c.lastPressed.toIsoText();
}

TEST_F(AdManagerTest, TheHouseAdButtonHidesItsBadgeRemembersThePressAndOpensTheMoreAppsPage) {
    startOnTitle();
    // Decides which page the click asks for: with "ja" it is the call showCommonWebJPN().
    engine().platform().systemLanguage = "ja";
    eng::SceneObject* button = engine().createObject("HouseAd");
    eng::SceneObject* badge = engine().createObject("New", button);
    auto* house = button->addComponent<HouseAdButtonAssistant>();
    // Set before the first frame runs, because by the end of that frame the button has decided
    // whether the badge shows.
    house->_newBadge = badge;
    frames(1);
    EXPECT_TRUE(badge->activeSelf()) << "never pressed";

    eng::UiModule::click(*button);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_EQ(plugin().take(), Calls{"showCommonWebJPN()"});
    // The clock is read after the stored time, so the difference cannot be negative on a steady
    // clock. A whole day of slack keeps a slow run from failing.
    std::int64_t sincePress = DotNetDate::Now().ticks - UserData::TimeOfPushedHouseAdButton().ticks;
    EXPECT_LT(sincePress, DotNetDate::kTicksPerDay);
    EXPECT_GE(sincePress, 0);

    // Stored with the player data at the next scene change; the next screen shows no badge.
    moveTo("Title");
    // The earlier objects went with their scene, so a new button and badge are made. The badge
    // starts active, and seeing it off proves that the remembered press was used.
    button = engine().createObject("HouseAd");
    badge = engine().createObject("New", button);
    button->addComponent<HouseAdButtonAssistant>()->_newBadge = badge;
    frames(1);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(onDisk().getString(UserData::TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY),
              UserData::TimeOfPushedHouseAdButton().toBinaryText());
}

TEST_F(AdManagerTest, TheTitleWallAdButtonHidesItselfAndCentresTheHouseAdButton) {
    startOnTitle();
    eng::SceneObject* house = engine().createObject("HouseAd");
    house->setLocalPosition({-120, 40, 0});
    eng::SceneObject* wall = engine().createObject("WallAd");
    // Kept inactive while the component is added and its field filled in. Switching it on
    // afterwards is what triggers the hiding and centring, and by then the house ad button must be
    // known.
    wall->setActive(false);
    auto* assistant = wall->addComponent<TitleAdButtonAssistant>();
    assistant->_houseAdButton = house;
    wall->setActive(true);
    EXPECT_FALSE(wall->activeSelf());
    // x goes from -120 to 0 while y and z keep their values.
    EXPECT_EQ(house->localPosition(), (eng::Vec3{0, 40, 0}));

    // Called directly, since the button has just hidden itself.
    assistant->OnClick();
    EXPECT_EQ(plugin().take(), Calls{"showWallAd()"});
}

TEST_F(AdManagerTest, TheCrossPromotionShowsFromTheFourthLaunchAndOpensTheLanguagesPage) {
    startOnTitle();
    const ProjectSetting& settings = ProjectSetting::Entity();
    std::vector<std::string>& opened = browser();
    struct Case {
        int playTimes;
        const char* lang;
        bool shown;
        std::string page;
    };
    const Case cases[] = {{3, "en", false, ""},
                          {4, "en", true, settings.siblingAppStoreURL},
                          {9, "ja", true, settings.siblingAppStoreURLJapanese}};
    for (const Case& c : cases) {
        // Writes the launch count straight to the preferences instead of starting the game that
        // often: 3 keeps the dialog closed, 4 and 9 open it.
        PrefsUtility::Save(AdManager::PLAY_TIMES_KEY, c.playTimes);
        engine().platform().systemLanguage = c.lang;
        eng::SceneObject* dialog = engine().createObject("Dialog");
        // Starts closed, so an open dialog can only be the controller's doing.
        dialog->setActive(false);
        auto* promotion = engine().createObject("Promotion")->addComponent<CrossPromotionController>();
        promotion->dialog = dialog;
        auto* open = engine().createObject("Open", dialog)->addComponent<CrossPromotionButton>();
        open->controller = promotion;
        open->openStore = true;
        frames(1);
        EXPECT_EQ(dialog->activeSelf(), c.shown) << c.playTimes;
        if (!c.shown) continue;
        // `opened` is the fixture's list and outlives a case, so it is emptied before each click.
        opened.clear();
        eng::UiModule::click(open->object());
        EXPECT_EQ(opened, std::vector<std::string>{c.page});
        EXPECT_FALSE(dialog->activeSelf());
    }
}

TEST_F(AdManagerTest, TheBigBannerOpensTheSiblingAppsStorePage) {
    startOnTitle();
    std::vector<std::string>& opened = browser();
    auto* banner = engine().createObject("BigBanner")->addComponent<BigBanerAssistant>();
    eng::UiModule::click(banner->object());
    EXPECT_EQ(opened, std::vector<std::string>{ProjectSetting::Entity().siblingAppStoreURL});
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
}

class NoPluginTest : public AdManagerTest {
protected:
    // The managers are built with no bridge at all. The test below calls start() itself, because
    // startOnTitle() reads the recorded plug-in calls.
    std::unique_ptr<NativeBridge> makeBridge() override { return nullptr; }
};

TEST_F(NoPluginTest, WithoutNativeServicesTheManagersRunAndSendNothing) {
    eng::LogCapture log;
    start();
    frames(1);
    // The object is there without its AdPlugin component, so finding the object is no sign that
    // native services exist.
    EXPECT_EQ(engine().find("MainManager/NativeManager")->getComponent<AdPlugin>(), nullptr);
    EXPECT_FALSE(ads().CanShowVideoAds());
    ads().UpdateAdWithScene("Title");
    ads().ShowVideoAd();
    RankingManager::Instance()->ShowLeaderBoard();
    moveTo("Result");
    EXPECT_EQ(AdManager::PlayTimes(), 0) << "no start-up callback without a plug-in";
    // Counting plays depends on reaching the result and not on the plug-in, unlike the play times
    // above.
    EXPECT_EQ(UserData::PlayCount(), 1);
    EXPECT_FALSE(log.contains(LogLevel::Error, "is nothing"));
}

/// The real desktop plug-in behind the managers.
template <DesktopPlugin::AdMode Mode>
class DesktopAdsTest : public AdManagerTest {
protected:
    // The mode is a template argument, so each outcome gets a fixture type of its own and the
    // bridge is already right when the game starts.
    std::unique_ptr<NativeBridge> makeBridge() override { return std::make_unique<DesktopPlugin>(Mode); }

    /// What the play hears after the continue offer's video.
    std::vector<bool> watchVideoInPlay() {
        start();
        frames(1);
        moveTo("Game");
        auto* play = standInReceiver();
        EXPECT_TRUE(AdManager::Instance()->CanShowVideoAds());
        // With the time scale at 0 the video still has to end, so its length cannot depend on
        // scaled game time.
        engine().time().setTimeScale(0);  // the offer waits with the play stopped
        AdManager::Instance()->ShowVideoAd();
        // Stops at the first result and gives up after 240 frames. An outcome that fails to arrive
        // gives an empty vector, which fails the comparison instead of looping forever.
        for (int i = 0; i < 60 * 4 && play->results.empty(); i++) frames(1);
        return play->results;
    }
};

using DesktopWatchTest = DesktopAdsTest<DesktopPlugin::AdMode::Watch>;
using DesktopFailTest = DesktopAdsTest<DesktopPlugin::AdMode::Fail>;

TEST_F(DesktopWatchTest, AWatchedVideoContinuesThePlayWithTheReward) {
    EXPECT_EQ(watchVideoInPlay(), std::vector<bool>{true});
}

TEST_F(DesktopFailTest, AFailedVideoContinuesThePlayWithoutTheReward) {
    EXPECT_EQ(watchVideoInPlay(), std::vector<bool>{false});
}

}  // namespace
}  // namespace st::test
