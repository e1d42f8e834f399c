/*
 * Reacts to loaded scenes and forwards reports, the review prompt and web pages to the common
 * plug-in. Init attaches the plug-in and subscribes to the navigator; after that, a loaded scene
 * can raise the play count, ask for a review and update the advertising layout. Without a plug-in
 * the outgoing calls only log, while the play count still rises.
 */
#include "game/services/common_native_manager.h"

#include <limits>

#include "engine/core/scene_object.h"
#include "game/data/constants/scene_no.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/system_language.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/scene_navigator.h"
#include "game/services/ad_manager.h"

namespace st {

void CommonNativeManager::Init() {
    _commonNativePlugin = NativePlugin::AddTo<CommonNativePlugin>(object());
    if (SceneNavigator* navigator = SceneNavigator::Instance())
        navigator->OnLoadedScene.subscribe(*this, [this](int level) { OnLoadedScene(level); });
}

// Gives null until Init has run and also when no plug-in was attached, so callers have to check
// the result.
NativeBridge* CommonNativeManager::CommonAndroidPlugin() const {
    return _commonNativePlugin ? _commonNativePlugin->AndroidPlugin() : nullptr;
}

void CommonNativeManager::OnLoadedScene(int level) {
    eng::Log::info("OnLoadedScene + " + std::to_string(level));
    if (level == SceneNo::RESULT) {
        // Stays at its top rather than wrapping to a negative count.
        std::int32_t count = UserData::PlayCount();
        // A play is counted when its result scene loads, not when it starts.
        if (count < std::numeric_limits<std::int32_t>::max()) UserData::PlayCount(count + 1);
        if (CacheData::Entity().IsNewRecored) ShowReviewPopUp();
    }
    // The first title screen is announced by the ad manager itself.
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (navigator && navigator->TitleCount() != 0)
        if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithScene(navigator->CurrentSceneName());
}

void CommonNativeManager::ReportToFlurry(const std::string& key) {
    eng::Log::info("ReportToFlurry : " + key);
    if (_commonNativePlugin) _commonNativePlugin->ReportToFlurry(key);
}

void CommonNativeManager::ShowReviewPopUp() {
    eng::Log::info("ShowReviewPopUp");
    if (_commonNativePlugin) _commonNativePlugin->ShowReviewPopUp();
}

void CommonNativeManager::ShowCommonWeb() {
    eng::Log::info("ShowCommonWeb");
    if (!_commonNativePlugin) return;
    // Every language other than Japanese gets the USA page.
    if (systemLanguageIsJapanese())
        _commonNativePlugin->ShowCommonWebJPN();
    else
        _commonNativePlugin->ShowCommonWebUSA();
}

// Thins out the reports as the count grows: every count up to 10, then each 10th up to 100, each
// 100th up to 1000, and so on to each 10000th up to 100000. For 300, step 10 fails because 300 is
// above 100, and step 100 matches. For 150, step 100 leaves 50 and the larger steps do not divide
// it either, so it is not reported. Above 100000 the answer is false.
bool CommonNativeManager::IsReportedPlayCount(std::int64_t count) {
    if (count <= 10) return true;
    for (std::int64_t step = 10; step <= 10000; step *= 10)
        if (count <= step * 10 && count % step == 0) return true;
    return false;
}

void CommonNativeManager::ReportPlayCountToFlurryIfneeded() {
    // Uses the count stored at this moment, so the latest play is included only once OnLoadedScene
    // has handled its result scene.
    std::int32_t count = UserData::PlayCount();
    if (IsReportedPlayCount(count))
        ReportToFlurry(StringUtility::FormatWith(FLURRY_PLAY_COUNT_KEY_FORMAT, std::to_string(count)));
}

void CommonNativeManager::ReportClearStageNo(int stageNo) {
    ReportToFlurry(StringUtility::FormatWith(FLURRY_STAGE_CLEAR_KEY_FORMAT, std::to_string(stageNo)));
}

void CommonNativeManager::ShowAppStoreInApp(int id) {
    (void)id;
    eng::Log::info("ShowAppStoreInApp");
}

}  // namespace st
