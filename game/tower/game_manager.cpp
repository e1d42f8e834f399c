/*
 * Turns what happens in a play into lasting results: score, coins, high scores, unlock flags,
 * music, ads and the move to the result scene. The tower raises an outcome, `FollowOutcome` maps
 * it to an ordered list of steps, and `End` writes the record and schedules the scene change.
 * `Init` must run before the tower raises anything, as it subscribes to the event, and `Begin`
 * must run before `End` has an effect. The order of settling and ending decides which score is
 * recorded.
 */
#include "game/tower/game_manager.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/constants/scene_name.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/data/util/component_extension.h"
#include "game/frame/scene_navigator.h"
#include "game/services/ad_manager.h"
#include "game/services/common_native_manager.h"
#include "game/services/ranking_manager.h"
#include "game/sound/bgm_manager.h"
#include "game/sound/se_manager.h"
#include "game/tower/game.h"
#include "game/tower/play_outcome.h"

namespace st {

void GameManager::reflect(eng::FieldBinder<GameManager>& f) {
    f.field("_gameSample", &GameManager::_gameSample)
        .field("_game", &GameManager::_game)
        .field("isPausing", &GameManager::isPausing)
        .field("isMspo", &GameManager::isMspo)
        .field("type", &GameManager::type);
}

void GameManager::Init() {
    _isPlayingGame = false;
    CacheData::Entity().IsClear = false;
    isPausing = false;
    isMspo = false;
    // `_coin` is the player's whole stock, loaded here and saved on each gain; `_curCoin` counts
    // what this play earned.
    _coin = UserData::coinCount();
    _curCoin = 0;
    if (Game* game = _game.get())
        game->OnPlayOutcome.subscribe(*this, [this](const OutcomeReport& report) { FollowOutcome(report); });
}

void GameManager::onStart() {
    const GameType gameType = ProjectSetting::Entity().GameType();
    if (gameType == GameType::Mini) return;
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (!navigator) return;
    const std::string scene = navigator->CurrentSceneName();
    CacheData& cache = CacheData::Entity();
    // The base scene loads the stage scene on top of itself; a stage scene started on its own goes
    // the other way and writes its number into the cache.
    if (scene == SceneName::GAME) {
        navigator->AddScene("Stage" + std::to_string(cache.StageNo));
        return;
    }
    // A stage scene is "Stage" and its number.
    const std::string digits = scene.size() > 5 ? scene.substr(5) : "";
    char* end = nullptr;
    long n = std::strtol(digits.c_str(), &end, 10);
    // "Stage12" gives 12. Nothing after the prefix, or a tail such as "1a" where the parse stops
    // early, is refused and leaves the cached number unchanged.
    if (digits.empty() || !end || *end != '\0') {
        eng::Log::error("GameManager: the scene '" + scene + "' carries no stage number");
        return;
    }
    cache.StageNo = static_cast<std::int32_t>(n);
}

void GameManager::Begin() {
    if (_gameSample) _gameSample->setActive(true);
    _isPlayingGame = true;
}

void GameManager::AddScore(int score, int mode) {
    _mode = mode;
    _score += score;
    OnChangeScore.raise(_score);
}

// Only the running score is cleared; the stored high scores and the coins stay.
void GameManager::ResetScore() {
    _score = 0;
    OnChangeScore.raise(0);
}

void GameManager::AddCoin(int coin) {
    _coin += coin;
    _curCoin += coin;
    // Saved at once, so coins already counted are kept even if the play never reaches its end.
    UserData::coinCount(_coin);
    OnChangeCoin.raise(_coin);
}

void GameManager::ContinueGame(bool isContinue) {
    if (BGMManager* bgm = BGMManager::Instance()) bgm->Resume();
    if (Game* game = _game.get()) {
        game->ContinueGame(isContinue);
    } else {
        eng::Log::info("Game empty !");
    }
}

void GameManager::End(bool isClear, float delayTime, bool showAds) {
    // Lets one end through per `Begin`, so a second outcome cannot record the score or schedule
    // the scene change twice.
    if (!_isPlayingGame) return;
    _isPlayingGame = false;
    // Listeners run before the score is recorded and the cache is filled, so they still find the
    // previous results there.
    OnGameEnd.raise(isClear);

    const GameType gameType = ProjectSetting::Entity().GameType();
    CacheData& cache = CacheData::Entity();
    // In level select the score is the stage reached: clearing stage 7 scores 7, failing it scores
    // 0, whatever was counted before.
    if (gameType == GameType::LevelSelect) _score = isClear ? cache.StageNo : 0;

    std::string key;
    int rankingNo = 1;
    // Mode select keeps one high score per stage. The other types keep one per play mode, with
    // rankings 2 for mode 30, 3 for mode 60 and 1 for the rest.
    if (gameType == GameType::ModeSelect) {
        key = std::to_string(cache.StageNo);
        rankingNo = cache.StageNo;
    } else {
        _mode = UserData::getCurrentGameMode();
        key = std::to_string(_mode);
        rankingNo = _mode == 30 ? 2 : _mode == 60 ? 3 : 1;
    }
    StringIntDictionary& table = UserData::HighScoreDict();
    // The old best is read before the table is updated, because the new-record test below compares
    // against it. A tie is no record: a best of 50 and a score of 50 leave the flag false.
    const int best = table.get(key).value_or(0);
    table.set(key, std::max(_score, best));
    // The ranking gets this play's score, even when it is below the best.
    if (RankingManager* ranking = RankingManager::Instance()) ranking->ReportScore(rankingNo, _score);

    cache.IsNewRecored = best < _score;
    cache.IsClear = isClear;
    cache.CurrentScore = static_cast<float>(_score);
    cache.CurrentCoin = _curCoin;

    if (BGMManager* bgm = BGMManager::Instance()) bgm->FadeOutBGM("");

    float wait = delayTime;
    // A lost play waits one second longer: a delay of 1.5 becomes 2.5.
    if (!isClear) {
        if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_GAMEOVER);
        wait = delayTime + 1;
    }
    // `showAds` is captured by value because the callback runs after this method has returned. The
    // ad is requested before the scene changes.
    ComponentExtension::DelayMethod(*this, wait, [showAds] {
        if (showAds)
            if (AdManager* ads = AdManager::Instance()) ads->ShowSplashAdIfNeeded(1);
        if (SceneNavigator* navigator = SceneNavigator::Instance()) navigator->MoveScene(SceneName::RESULT);
    }).Start();
}

// Without an ad manager the answer is false, so no video is offered on its account.
bool GameManager::CanShowVideoAds() {
    AdManager* ads = AdManager::Instance();
    return ads && ads->CanShowVideoAds();
}

namespace {

void showGameRect(bool show) {
    if (AdManager* ads = AdManager::Instance()) ads->ShowGameRect(show);
}

}  // namespace

void GameManager::FollowOutcome(const OutcomeReport& report) {
    // Pays in the part of the count-up that the tower had not yet handed over, and takes over the
    // play's mode.
    auto settle = [&] {
        AddScore(report.owedScore, report.mode);
        AddCoin(report.owedCoin);
    };
    auto end = [&] {
        // An outcome for which `playEndFor` gives no value leaves the play running.
        if (std::optional<PlayEnd> e = playEndFor(report.outcome)) End(e->isClear, e->delayTime, e->showAds);
    };
    auto celebrate = [&] {
        if (BGMManager* bgm = BGMManager::Instance()) bgm->StopBGM();
        if (report.cheer) {
            SEManager::Play(AudioName::SE_CHEER_1);
            SEManager::Play(AudioName::SE_WHISTLE2);
        }
    };
    switch (report.outcome) {
        case PlayOutcome::None:
        case PlayOutcome::ReachedPlate: return;
        case PlayOutcome::ContinueOffered:
            settle();
            showGameRect(true);
            return;
        // Settling comes first because `End` records the score at once; the owed points are then
        // part of the result.
        case PlayOutcome::Fell:
            settle();
            UserData::isPlayWin(0);
            end();
            return;
        case PlayOutcome::TimeUp:
            settle();
            end();
            UserData::isPlayWin(0);
            return;
        case PlayOutcome::FellOffTower:
            // Ended before the count-up settles: the result shows the score as far as it had counted.
            end();
            UserData::isPlayWin(0);
            settle();
            PrefsUtility::Save(PrefKey::GET_NEW_CHAR, false);
            PrefsUtility::Save(PrefKey::FIRST_CLEAR, false);
            return;
        case PlayOutcome::ClearedAgain:
            celebrate();
            PrefsUtility::Save(PrefKey::FIRST_CLEAR, false);
            PrefsUtility::Save(PrefKey::GET_NEW_CHAR, false);
            // Settled before the end, so the recorded score and coins are complete.
            settle();
            UserData::isPlayWin(1);
            end();
            return;
        case PlayOutcome::FirstClear: {
            // The play is ended later, by the reward pop-ups.
            celebrate();
            if (CommonNativeManager* native = CommonNativeManager::Instance())
                native->ReportToFlurry("MissionClear_Lv" + std::to_string(report.stage));
            UserData::setUnLockStage(report.stage, true);
            PrefsUtility::Save(PrefKey::FIRST_CLEAR, true);
            // Some missions unlock no character; the flag is then saved as false, which also
            // clears one left by an earlier play.
            const std::optional<int> character = missionCharacter(report.stage);
            PrefsUtility::Save(PrefKey::GET_NEW_CHAR, character.has_value());
            if (character) UserData::setUnLockPlayer(*character, true);
            settle();
            return;
        }
        case PlayOutcome::OfferClosed: showGameRect(false); return;
        // The coins are added before the end, since `End` copies the play's coin count into the
        // cache.
        case PlayOutcome::RewardTaken:
            AddCoin(kFirstClearCoins);
            UserData::isPlayWin(1);
            end();
            return;
        // Pays the doubled amount in place of the plain reward, not on top of it.
        case PlayOutcome::DoubledRewardTaken:
            AddCoin(kDoubledFirstClearCoins);
            UserData::isPlayWin(1);
            end();
            return;
    }
}

void GameManager::describe(nlohmann::json& out) const {
    out["_isPlayingGame"] = _isPlayingGame;
    out["_score"] = _score;
    out["_coin"] = _coin;
    out["_curCoin"] = _curCoin;
    out["_mode"] = _mode;
}

}  // namespace st
