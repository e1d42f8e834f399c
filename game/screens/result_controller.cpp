/*
 * Sets up the result screen in one pass from onStart, reading the user data, the saved flags and
 * the last play's cache. The stage is read once and handed to each step: ShowPanels picks the
 * content panel, ShowHeadings the pictures and the next or retry button, and OfferBonusCoin
 * decides on the coin pop-up. Scene references may be unset, and such parts are skipped. The only
 * value written back to the user data is the play count, when an offer is put off.
 */
#include "game/screens/result_controller.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/constants/scene_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/system_language.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/scene_navigator.h"
#include "game/layout/language.h"
#include "game/services/ad_manager.h"

namespace st {
namespace {

void SetShown(const eng::Ref<eng::SceneObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

void SetText(const eng::Ref<eng::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// Null makes ShowHeadings leave the heading picture as it stands.
const char* ResultController::ModeHeading(int mode) {
    switch (mode) {
        case 60: return "ending_text_60";
        case 30: return "ending_text_30";
        case 0: return "ending_text_Normal";
        default: return nullptr;
    }
}

// Play 8 with 3 coins and a video ready is due; play 9 is not, nor is play 8 with 0 coins. A play
// count of 0 also passes the remainder test.
bool ResultController::IsBonusCoinDue(int playCount, int currentCoin, bool canShowVideo) {
    return playCount % BONUS_COIN_INTERVAL == 0 && currentCoin >= 1 && canShowVideo;
}

void ResultController::onStart() {
    const int stage = UserData::getCurrentGameStage();
    ShowPanels(stage);

    const int coins = UserData::coinCount();
    SetText(_coinLabel, std::to_string(coins));
    // The badge is hidden through its alpha, so its object stays active. Exactly 50 coins already
    // show it.
    if (_canGetPlayerSprite) _canGetPlayerSprite->setAlpha(coins >= GACHA_CONDITION_COIN ? 1.0f : 0.0f);

    ShowHeadings(stage);
    OfferBonusCoin(stage);

    // In Japanese the banner is not touched and keeps the state the scene gave it.
    if (!systemLanguageIsJapanese()) SetShown(_bigBanner, true);
}

// The three content panels exclude each other: any stage but 0 shows the goal panel, and stage 0
// shows either the tutorial or the no-goal panel. Each branch also switches the others off, so the
// result does not depend on how the scene was saved. The flags are only read here, not cleared.
void ResultController::ShowPanels(int stage) {
    if (stage != 0) {
        if (_getNewCharSprite)
            _getNewCharSprite->object().setActive(PrefsUtility::Load(PrefKey::GET_NEW_CHAR, true));
        SetShown(_contentNoGoal, false);
        SetShown(_contentGoal, true);
        SetShown(_contentTutorial, false);
        return;
    }
    SetShown(_contentGoal, false);
    const bool tutorial = PrefsUtility::Load(PrefKey::RESULT_TUTORIAL, true);
    SetShown(_contentTutorial, tutorial);
    SetShown(_contentNoGoal, !tutorial);
}

void ResultController::ShowHeadings(int stage) {
    if (const char* heading = ModeHeading(UserData::getCurrentGameMode()); heading && _mode)
        if (!switchLocalizedPicture(*_mode, heading))
            eng::Log::error("ResultController: no Language on '" + _mode->path() + "'");

    SetText(_lvlNumber, StringUtility::FormatWith("{0}", std::to_string(stage)));

    const bool won = UserData::isPlayWin() == 1;
    if (_resultSprite)
        switchLocalizedPicture(_resultSprite->object(),
                               won ? "ending_text_missionclear" : "ending_text_missionfail");
    // The last stage has nowhere to go next: it offers the same stage again.
    const bool next = won && stage <= MAX_NUMBER_STAGE - 1;
    // A win on stage 20 shows next, since 20 is within the limit of 20; a win on stage 21 or any
    // loss shows retry. The two buttons get opposite states, so they do not appear together.
    SetShown(_buttonNext, next);
    SetShown(_buttonRetry, !next);
}

// All inputs are gathered and logged before the first test, so the log also accounts for a screen
// that shows no offer.
void ResultController::OfferBonusCoin(int stage) {
    const int playCount = UserData::PlayCount();
    SceneNavigator* navigator = SceneNavigator::Instance();
    const std::string before = navigator ? navigator->BeforeSceneName() : "";
    AdManager* ads = AdManager::Instance();
    const bool canShowVideo = ads && ads->CanShowVideoAds();
    const int currentCoin = CacheData::Entity().CurrentCoin;
    eng::Log::info("Play count " + std::to_string(playCount));
    eng::Log::info("BeforeSceneName " + before);
    eng::Log::info(std::string("CanShowVideoAds ") + (canShowVideo ? "True" : "False"));
    eng::Log::info("currentCoin " + std::to_string(currentCoin));

    // Coming back from the capsule machine or the collection is not a new result.
    if (before != SceneName::GAME) return;
    if (!IsBonusCoinDue(playCount, currentCoin, canShowVideo)) return;
    SetText(_bonusCoinLabel, std::to_string(currentCoin));
    if (stage > 0 && PrefsUtility::Load(PrefKey::FIRST_CLEAR, true)) {
        // The play has just offered its first-clear video: this offer waits for the next result.
        UserData::PlayCount(playCount - 1);
        return;
    }
    SetShown(_firstBonusCoinPopUp, true);
}

}  // namespace st
