/*
 * Turns scene changes, overlays and play ends into calls on the advertising plug-in, and brings
 * the plug-in's text messages back into the game. Outgoing calls go through _adPlugin, which Init
 * sets and each call checks, so without a plug-in they do nothing. Incoming messages enter at
 * receiveNativeMessage, which picks a handler by method name; the handlers log, raise events or
 * pass a video's outcome to a VideoRewardReceiver. Init has to run before onStart, which gives up
 * when no plug-in is set.
 */
#include "game/services/ad_manager.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/constants/scene_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/frame/scene_navigator.h"
#include "game/services/plugin_methods.h"
#include "game/services/ranking_manager.h"
#include "game/services/video_reward_receiver.h"

namespace st {

const std::map<std::string, int>& AdManager::SCENE_NO_DICT_FOR_AD() {
    // Built on the first call and shared from then on. The two overlays are not scenes, so they
    // are entered under key names of their own.
    static const std::map<std::string, int> table = {
        {SceneName::TITLE, 0},         {SceneName::COLLECTION, 1}, {SceneName::GACHA, 2},
        {SceneName::GAME, 3},          {SceneName::RESULT, 4},     {SceneName::MODE_SELECT, 7},
        {TITLE_HELP_SCENE_NAME, 1000}, {PAUSE_SCENE_NAME, 10000},
    };
    return table;
}

void AdManager::Init() { _adPlugin = NativePlugin::AddTo<AdPlugin>(object()); }

void AdManager::onStart() {
    // Without a plug-in, neither the leaderboard hook nor the start-up announcement below takes
    // place.
    if (!_adPlugin) return;
    if (RankingManager* ranking = RankingManager::Instance()) {
        AdPlugin* plugin = _adPlugin.get();
        // The plug-in, not this manager, is named as the subscriber, because the lambda works on
        // its raw pointer.
        ranking->OnShowLeaderBoard.subscribe(*plugin, [plugin] { plugin->AddAdToLeaderBoard(); });
    }
    // The plug-in's own start-up callback may never come; the first screen is announced either way.
    OnInitNative("false");
}

void AdManager::UpdateAdWithScene(const std::string& sceneName, bool canSplash) {
    (void)canSplash;
    if (!_adPlugin) return;
    const auto& table = SCENE_NO_DICT_FOR_AD();
    auto it = table.find(sceneName);
    // A name missing from the table is logged and the current layout stays, so a new scene needs
    // an entry there before its layout can change. GACHA, for example, is sent as 2.
    if (it == table.end()) {
        eng::Log::error("UpdateAdByScene : no ad scene number for '" + sceneName + "'");
        return;
    }
    eng::Log::info("UpdateAdByScene : " + std::to_string(it->second));
    _adPlugin->UpdateAd(it->second);
}

void AdManager::UpdateAdWithTitleHelp() { UpdateAdWithScene(TITLE_HELP_SCENE_NAME); }

// Pausing sends 10000; resuming sends 3, the number of GAME, which brings the play layout back.
void AdManager::UpdateAdWithPause(bool isPause) {
    UpdateAdWithScene(isPause ? PAUSE_SCENE_NAME : SceneName::GAME);
}

void AdManager::ShowSplashAdIfNeeded(int sceneNo) {
    eng::Log::info("ShowSplashAd : " + std::to_string(sceneNo));
    if (!_adPlugin) return;
    // The scene number only chooses between the two calls. Any value but 0, say 4, sends the play
    // count and not the number itself.
    if (sceneNo == 0)
        _adPlugin->ShowOptionalAdRank();
    else
        _adPlugin->ShowOptionalAd(UserData::PlayCount());
}

// The plug-in is tested first, so without one the answer is false and no call is made.
bool AdManager::CanShowVideoAds() { return _adPlugin && _adPlugin->IsCanShowVideo(); }

void AdManager::ShowVideoAd() {
    eng::Log::info("Call to show video ads !");
    if (_adPlugin) _adPlugin->ShowMovieAd();
}

void AdManager::ShowWallAd() {
    eng::Log::info("ShowWallAd");
    if (_adPlugin) _adPlugin->ShowWallAd();
}

void AdManager::ShowGameRect(bool enable) {
    if (_adPlugin) _adPlugin->ShowGameRect(enable);
}

std::int32_t AdManager::PlayTimes() { return PrefsUtility::Load(PLAY_TIMES_KEY, std::int32_t{0}); }

void AdManager::OnInitNative(const std::string& isReviewing) {
    // Only the exact text "true" counts; "True" or an empty string gives false.
    _isRevewing = isReviewing == "true";
    if (SceneNavigator* navigator = SceneNavigator::Instance())
        UpdateAdWithScene(navigator->CurrentSceneName());
    eng::Log::info(std::string("OnInitNative : ") + (_isRevewing ? "True" : "False"));
    // A counter at its top stays there: wrapping would make a long-time player a new one.
    std::int32_t times = PlayTimes();
    PrefsUtility::Save(PLAY_TIMES_KEY, times < std::numeric_limits<std::int32_t>::max() ? times + 1 : times);
}

void AdManager::PreparedMovieAd() { eng::Log::info("Video ads is ready !"); }

// Both outcomes are forwarded: "true" becomes ContinueGame(true) and any other text
// ContinueGame(false), so a receiver has to handle a failed video too.
void AdManager::FinishedPlayingMovieAd(const std::string& isSuccess) {
    bool success = isSuccess == "true";
    eng::Log::info(success ? "Video ads is finished !" : "Video ads is failed !");
    bool inPlay = engine().activeScene() && engine().activeScene()->name() == SceneName::GAME;
    // Searching for the interface rather than a concrete class lets different scenes supply their
    // own receiver. The scene check above only selects the error text when none is found.
    if (VideoRewardReceiver* receiver = engine().findFirst<VideoRewardReceiver>()) {
        receiver->ContinueGame(success);
    } else {
        eng::Log::error(inPlay ? "GameManager is nothing" : "ResultButton is nothing");
    }
}

void AdManager::StartInterstial() { OnStartInterstial.raise(); }

void AdManager::FinishInterstial() { OnFinishInterstial.raise(); }

// The result tells the caller whether the message was taken; an unknown method changes nothing and
// gives false. Only OnInitNative and FinishedPlayingMovieAd use the argument.
bool AdManager::receiveNativeMessage(const std::string& method, const std::string& argument) {
    if (method == NativeCallbackName::OnInitNative) {
        OnInitNative(argument);
    } else if (method == NativeCallbackName::PreparedMovieAd) {
        PreparedMovieAd();
    } else if (method == NativeCallbackName::FinishedPlayingMovieAd) {
        FinishedPlayingMovieAd(argument);
    } else if (method == NativeCallbackName::StartInterstial) {
        StartInterstial();
    } else if (method == NativeCallbackName::FinishInterstial) {
        FinishInterstial();
    } else {
        return false;
    }
    return true;
}

}  // namespace st
