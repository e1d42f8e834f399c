/*
 * Runs a coin-paid draw of one character and resets the screen after it. onStart reads the coin
 * count and sorts the characters into owned, new yellow and new red pools. playGachaMachine then
 * takes the price, has RandomBall choose an index from those pools, and passes it to
 * changeBallSpriteFrame, which sets the pictures, stores the unlock and rebuilds the pools.
 * _isStartAnimation stays set from an accepted draw until closeResult, so a second call in between
 * does nothing. Sprite positions are saved before a draw moves anything, and closeResult puts them
 * back.
 */
#include "gacha/gacha_controller.h"

#include <algorithm>
#include <string>

#include "audio/se_manager.h"
#include "data/user/user_data.h"
#include "data/util/string_utility.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "native/common_native_manager.h"

namespace st {
namespace {

GachaController* gInstance = nullptr;

// Indices that count as yellow; any other index is treated as red, both for the pools and for the
// pictures.
constexpr int kYellowBalls[] = {7, 8, 9, 25, 26, 27, 40, 43, 45};

void SetAlpha(const eng::Ref<eng::Sprite>& s, float a) {
    if (s) s->setAlpha(a);
}

}  // namespace

GachaController* GachaController::Instance() { return gInstance; }

GachaController::~GachaController() {
    // A newer controller may have taken the slot in its own onStart, so only the current holder
    // clears it.
    if (gInstance == this) gInstance = nullptr;
}

bool GachaController::IsYellowBall(int index) {
    return std::find(std::begin(kYellowBalls), std::end(kYellowBalls), index) != std::end(kYellowBalls);
}

void GachaController::onStart() {
    gInstance = this;
    SetAlpha(_gachaEffSprite, 0);
    SetAlpha(_newTextSprite, 0);
    _isStartAnimation = false;
    SetAlpha(_resultCloseButton, 0);
    if (_backToPrevSceneButton) _backToPrevSceneButton->isEnabled = true;

    if (_ballGachaSprite) {
        eng::Vec3 p = _ballGachaSprite->object().localPosition();
        p.y += 90;
        _ballGachaSprite->object().setLocalPosition(p);
    }
    // Saved once here, whereas the other three positions are saved anew at each draw.
    if (_mainBallSprite) _mainBallPos = _mainBallSprite->object().localPosition();

    _totalCoin = UserData::coinCount();
    showCoins();

    if (_resultPopUp) _resultPopUp->setLocalScale({0, 0, 0});
    SetAlpha(_resultBackground, 0);
    // The tap hint shows when the coins cover one draw; having exactly the price is enough.
    SetAlpha(_tapSprite, _totalCoin >= GACHA_CONDITION_COIN ? 1.0f : 0.0f);

    getBallArrays();
}

void GachaController::showCoins() {
    if (_coinLabel) _coinLabel->text = std::to_string(_totalCoin);
}

void GachaController::getBallArrays() {
    // Runs again after each draw, so the old contents must go first or indices would appear twice.
    _oldIndex.clear();
    _newIndexRed.clear();
    _newIndexYellow.clear();
    // Starts at 2, so character 1 never enters a pool. A locked 8 goes to yellow, a locked 10 to
    // red, and either goes to the owned pool once unlocked.
    for (int i = 2; i <= MAX_NUMBER_BALL; i++) {
        if (UserData::isUnlockPlayer(i))
            _oldIndex.push_back(i);
        else if (IsYellowBall(i))
            _newIndexYellow.push_back(i);
        else
            _newIndexRed.push_back(i);
    }
}

int GachaController::GetTotalCollectBall() const {
    int count = 0;
    // Counts from 1, unlike the pools, so character 1 is included when it is unlocked.
    for (int i = 1; i <= MAX_NUMBER_BALL; i++)
        if (UserData::isUnlockPlayer(i)) count++;
    return count;
}

int GachaController::pickFrom(const std::vector<int>& pool) {
    if (!pool.empty()) return pool[engine().random().rangeExclusive(0, static_cast<int>(pool.size()))];
    // Only stored data changed outside the game empties a chosen pool. The coins are already
    // taken, so the draw still gives a character: a new one if any is left, else an owned one.
    std::vector<int> fallback = _newIndexRed;
    // Red and yellow are joined into one list, so each new character left has the same chance
    // here, whatever its colour.
    fallback.insert(fallback.end(), _newIndexYellow.begin(), _newIndexYellow.end());
    if (fallback.empty()) fallback = _oldIndex;
    eng::Log::warning("RandomBall: the chosen pool is empty; drawing from " +
                      std::to_string(fallback.size()) + " other characters");
    if (fallback.empty()) return engine().random().rangeInclusive(2, MAX_NUMBER_BALL);
    return fallback[engine().random().rangeExclusive(0, static_cast<int>(fallback.size()))];
}

int GachaController::RandomBall() {
    // One roll from 1 to 99 decides the pool; pickFrom rolls again for the character within it.
    const int r = engine().random().rangeInclusive(1, 99);
    if (UserData::isFirstGacha()) {
        // The flag is used up before the pick, so the special first-draw odds apply once.
        UserData::setIsFirstGacha();
        return pickFrom(r <= FIRST_DRAW_YELLOW_ROLL ? _newIndexYellow : _newIndexRed);
    }
    const bool red = !_newIndexRed.empty();
    const bool yellow = !_newIndexYellow.empty();
    if (!red && !yellow) return engine().random().rangeInclusive(2, MAX_NUMBER_BALL);
    // Rolls 1 to 10 give an owned character, 10 chances in 99, while anything new is left.
    if (r <= 10) return pickFrom(_oldIndex);
    // With both colours left, 11 to 20 gives yellow (10 in 99) and 21 to 99 gives red (79 in 99).
    if (red && yellow) return pickFrom(r <= 20 ? _newIndexYellow : _newIndexRed);
    if (red) return pickFrom(_newIndexRed);
    // With only yellow left, 11 to 40 also goes to owned characters, making 40 in 99 owned and 59
    // in 99 new.
    return pickFrom(r <= 40 ? _oldIndex : _newIndexYellow);
}

void GachaController::changeBallSpriteFrame(int targetIndex) {
    UserData::setCurrentPlayer(targetIndex);
    UserData::setLastUsePlayer(targetIndex);

    const bool yellow = IsYellowBall(targetIndex);
    if (_ballSprite1) _ballSprite1->spriteName = yellow ? "gacha_hit_2" : "gacha_hit_1";
    if (_mainBallSprite) _mainBallSprite->spriteName = yellow ? "gacha_capsule_2" : "gacha_capsule_1";
    // Picture 2 sits 20 units further left. The shift does not add up over draws, because
    // playGachaMachine saved the position beforehand and closeResult restores it.
    if (targetIndex == 2 && _ballGachaSprite) {
        eng::Vec3 p = _ballGachaSprite->object().localPosition();
        p.x -= 20;
        _ballGachaSprite->object().setLocalPosition(p);
    }
    if (_ballGachaSprite)
        _ballGachaSprite->spriteName =
            StringUtility::FormatWith("gacha_player_{0}", std::to_string(targetIndex));

    // Must be read before the unlock is stored below, or no character would ever count as new.
    _isShowNew = !UserData::isUnlockPlayer(targetIndex);
    if (_isShowNew)
        if (CommonNativeManager* native = CommonNativeManager::Existing())
            native->ReportToFlurry("Skin_" + std::to_string(GetTotalCollectBall() + 1));

    // The pools are rebuilt right after the unlock, so the next draw sees this character as owned.
    UserData::setUnLockPlayer(targetIndex, true);
    getBallArrays();
}

void GachaController::playGachaMachine() {
    eng::Log::info("playGachaMachine-");
    if (_isStartAnimation) {
        eng::Log::info("playGachaMachine-End");
        return;
    }
    eng::Log::info("playGachaMachine-_isStartAnimation");
    if (_totalCoin < GACHA_CONDITION_COIN) {
        eng::Log::info("playGachaMachine-End");
        return;
    }
    eng::Log::info("playGachaMachine-_totalCoin >= GACHA_CONDITION_COIN");
    _isStartAnimation = true;
    if (_backToPrevSceneButton) _backToPrevSceneButton->isEnabled = false;
    SetAlpha(_resultCloseButton, 0);
    // These must be saved before changeBallSpriteFrame, which can move the character's sprite.
    if (_ballSprite1) _ballSprite1Pos = _ballSprite1->object().localPosition();
    if (_ballSprite2) _ballSprite2Pos = _ballSprite2->object().localPosition();
    if (_ballGachaSprite) _ballGachaPos = _ballGachaSprite->object().localPosition();
    SetAlpha(_tapSprite, 0);

    // The price is taken and stored before the character is chosen, so RandomBall has to return an
    // index in every case.
    _totalCoin -= GACHA_CONDITION_COIN;
    showCoins();
    UserData::coinCount(_totalCoin);

    const int index = RandomBall();
    eng::Log::info("playGachaMachine - " + std::to_string(index));
    changeBallSpriteFrame(index);
    eng::Log::info("playGachaMachine-End");
}

void GachaController::closeResult() {
    if (_resultPopUp) _resultPopUp->setLocalScale({0, 0, 0});
    if (_mainBallSprite) {
        _mainBallSprite->object().setLocalPosition(_mainBallPos);
        _mainBallSprite->setEnabled(true);
    }
    SetAlpha(_gachaEffSprite, 0);
    SetAlpha(_newTextSprite, 0);
    // Lets playGachaMachine accept the next draw.
    _isStartAnimation = false;
    SetAlpha(_resultBackground, 0);
    SetAlpha(_resultCloseButton, 0);
    if (_ballGachaSprite) _ballGachaSprite->object().setLocalPosition(_ballGachaPos);
    if (_ballSprite1) _ballSprite1->object().setLocalPosition(_ballSprite1Pos);
    if (_ballSprite2) _ballSprite2->object().setLocalPosition(_ballSprite2Pos);
    if (_backToPrevSceneButton) _backToPrevSceneButton->isEnabled = true;
    SetAlpha(_tapSprite, _totalCoin >= GACHA_CONDITION_COIN ? 1.0f : 0.0f);
}

}  // namespace st
