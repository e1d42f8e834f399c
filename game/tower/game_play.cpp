// The play loop: the count-up, taps, the end check, the camera and the tower below, the countdown.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/tag_name.h"
#include "game/data/user/user_data.h"
#include "game/sound/se_manager.h"
#include "game/tower/game.h"
#include "game/tower/play_bookkeeper.h"
#include "game/tower/play_outcome.h"
#include "game/tower/play_rules.h"
#include "game/tower/scene_visibility.h"

namespace st {

namespace {

/// The view's top is at most about 370 above the character, so a cloud 700 above it is out of sight.
constexpr float kCloudOutOfSightAbove = 700;
/// The clear banner stands this far above the character, in the upper half of the view.
constexpr float kClearBannerAbove = 450;
/// The banner and the cheer have a second before the first-clear reward pop-up.
constexpr float kFirstClearRewardDelay = 1.0f;

}  // namespace

// Each frame runs in a fixed order: count-up, hold, tap, plate wait, end check, clouds, camera and
// tower, countdown. An early return skips everything after it, so moving a step also changes what
// a pause, a tap or an outcome can suppress. The count-up comes before HoldsPlay, so points and
// coins still owed are paid while the play is held.
void Game::onUpdate() {
    if (shown(continueVideoPopUp) || shown(firstClearVideoPopUp) || shown(firstClearAfterVideoPopUp) ||
        _isShowingFirstClear)
        return;

    PlayBookkeeper* keeper = bookkeeper();
    if (!keeper) return;
    // One point a frame: from 10 towards 13, AddScore(1) is called in three successive frames.
    // Coins below count up in the same way, independently of the score.
    if (_currentScore < _destinateScore) {
        keeper->AddScore(1, _mode);
        _currentScore += 1;
    }
    if (_currentCoin < _destinateCoin) {
        keeper->AddCoin(1);
        _currentCoin += 1;
    }
    if (keeper->HoldsPlay()) return;

    if (engine().input().gamePressedThisFrame() && !handleTap()) return;

    // Taps are still handled during this wait, but the end check is not. Once enough time has been
    // added up, judge runs again with waitingOnPlate set.
    if (_isWaitingForCheckGameClear && _deadTimeCount < kPlateWaitSeconds) {
        _deadTimeCount += engine().time().deltaTime();
        return;
    }

    if (!hexa) return;
    const eng::Vec3 character = hexa->object().localPosition();
    if (!judge(character)) return;

    moveClouds(character);

    if (isOverColumn(character.x)) {
        float cameraY = 0;
        if (gameCamera) {
            eng::Vec3 c = gameCamera->object().position();
            // In stage 0 the camera follows throughout; in other stages it keeps its height once
            // isShouldMoveCamera is cleared. cameraY is taken after the move, so the star field is
            // placed against this frame's camera.
            if (_stage == 0 || isShouldMoveCamera) c.y = followingCameraY(character.y);
            gameCamera->object().setPosition(c);
            cameraY = c.y;
        }
        // Only the star field follows; the countdown is part of the interface and keeps its place.
        if (star) {
            eng::Vec3 p = star->object().localPosition();
            p.y = starFieldY(character.y, cameraY);
            star->object().setLocalPosition(p);
        }
        // New blocks come before UpdateStaticFeature, so those added to `patterns` get their body
        // type in the same frame.
        if (towerNeedsChunk(character.y, _currentY, _stage)) CreateMap();
        if (missionCameraStops(character.y, _currentY, _stage)) isShouldMoveCamera = false;
        UpdateStaticFeature();
    } else {
        // 0 means no height is recorded yet. The first height outside the column is then kept, and
        // UpdateStaticFeatureAfterDead measures from it however far the character falls.
        if (_deadY == 0) _deadY = character.y;
        UpdateStaticFeatureAfterDead();
    }

    // A false from countDown leaves the effect label as countDown set it; otherwise the line below
    // hides it.
    if (_isShouldStartCounting && _mode > 0 && !countDown()) return;
    setShown(_timeAttackEffectLabel.get(), false);
}

// False ends the frame's update, true lets it go on. A tap that hits nothing returns true, while
// one on the character, or on an object that is no block, returns false.
bool Game::handleTap() {
    if (_isShouldStartCounting && _mode > 0 && _timeCount <= 0) return false;
    if (!gameCamera) return true;
    eng::Vec2 world = gameCamera->screenToWorld(engine().input().pointerPosition(), engine().screen());
    touchPosWorld = {world.x, world.y, 0};
    eng::PhysicsWorld* physics = eng::PhysicsWorld::of(engine());
    if (!physics) return true;
    // Zero direction and zero distance make this a test of the single point under the pointer.
    auto hit = physics->raycast(world, {0, 0}, 0);
    if (!hit || !hit->object) return true;
    if (hit->object->tag() == TagName::HEXA) return false;
    TileSprite* block = hit->object->getComponent<TileSprite>();
    if (!block) return false;

    TutorialGuide* guide = tutorialGuide();
    // During steps 0 to 2 only the first block of the list answers; other blocks ignore the tap.
    // This branch returns before _isShouldStartCounting is set, so guided taps do not start the
    // countdown.
    if (isTutorial && guide && guide->TutoritalIndex() >= 0 && guide->TutoritalIndex() <= 2) {
        auto* list = tiles();
        if (!list || list->empty() || (*list)[0].get() != block) return false;
        const int step = guide->TutoritalIndex();
        AddScore(kBlockPoints);
        breakTapped(*block, kBlockPoints, 0);
        SEManager::Play(AudioName::SE_TAP);
        if (step == 0) {
            guide->Show2nd();
        } else if (step == 1) {
            guide->Show3rd();
        } else {
            guide->HideTutorial();
            isTutorial = false;
        }
        return false;
    }

    // The kind is read first because breakTapped destroys the block. A coin block pays coins and
    // no points, any other block points and no coins.
    const bool coin = block->tileId == "coin";
    if (coin)
        AddCoin(kCoinBlockCoins);
    else
        AddScore(kBlockPoints);
    breakTapped(*block, coin ? 0 : kBlockPoints, coin ? kCoinBlockCoins : 0);
    SEManager::Play(AudioName::SE_TAP);
    // The first block broken outside the guided steps starts the clock, though onUpdate counts
    // down only when _mode is above 0.
    _isShouldStartCounting = true;
    setShown(_timeAttackSprite.get(), false);
    setShown(_missionSprite.get(), false);
    return true;
}

// Gathers what judgeFrame needs without changing the play. A missing camera or floor leaves that
// field at its EndCheck default. stageClearedBefore and videoAvailable are filled in by judge.
EndCheck Game::endCheck(eng::Vec3 character) const {
    EndCheck check;
    check.characterX = character.x;
    check.characterY = character.y;
    check.cameraFollows = isShouldMoveCamera;
    if (gameCamera) check.cameraY = gameCamera->object().position().y;
    if (floor) check.floorY = floor->localPosition().y;
    check.mode = _mode;
    check.stage = _stage;
    const TutorialGuide* guide = tutorialGuide();
    check.tutorialIndex = guide ? guide->TutoritalIndex() : 0;
    check.offerMade = _isShowContinueVideo;
    check.hasContinuePopUp = static_cast<bool>(continueVideoPopUp);
    check.waitingOnPlate = _isWaitingForCheckGameClear;
    return check;
}

// Returns true only while the play goes on; false makes onUpdate skip the rest of the frame.
bool Game::judge(eng::Vec3 character) {
    EndCheck check = endCheck(character);
    if (!characterIsDown(check)) return true;
    // Each is asked only where it counts: the plug-in hears of every frame in which a mode play's
    // character is down, and of no other.
    if (isMissionStage(_stage)) {
        check.stageClearedBefore = UserData::isUnlockStage(_stage);
    } else if (PlayBookkeeper* keeper = bookkeeper()) {
        check.videoAvailable = keeper->CanShowVideoAds();
    }

    const PlayOutcome outcome = judgeFrame(check);
    switch (outcome) {
        case PlayOutcome::None: return true;
        case PlayOutcome::ReachedPlate:
            _isWaitingForCheckGameClear = true;
            // The wait in onUpdate starts from zero, so it always runs its full length.
            _deadTimeCount = 0;
            return false;
        case PlayOutcome::ContinueOffered:
            // endCheck passes this on as offerMade in later checks. The pop-up is used directly,
            // so this outcome requires hasContinuePopUp to have been true.
            _isShowContinueVideo = true;
            continueVideoPopUp->setActive(true);
            raiseOutcome(outcome);
            return false;
        case PlayOutcome::ClearedAgain: raiseOutcome(outcome, showClear(character)); return false;
        case PlayOutcome::FirstClear: {
            const bool cheer = showClear(character);
            // The loop waits from here; the reward pop-ups end the play.
            _isShowingFirstClear = true;
            // The callback runs a second later, when the Game may be gone, so it holds a Ref and
            // tests it instead of keeping a bare `this`.
            eng::Ref<Game> self(this);
            eng::TweenManager::of(engine())
                .sequence(&object())
                ->appendInterval(kFirstClearRewardDelay)
                .appendCallback([self] {
                    if (Game* game = self.get()) game->ShowFirstTimeClearRewards();
                });
            raiseOutcome(outcome, cheer);
            return false;
        }
        default: raiseOutcome(outcome); return false;
    }
}

// Places the banner relative to the character: at y = -1200 it stands at -750. The result is true
// on the first clear shown and false on repeats, so a clear judged again in later frames does not
// ask for another cheer.
bool Game::showClear(eng::Vec3 character) {
    if (_clearLabel) {
        _clearLabel->object().setActive(true);
        eng::Vec3 p = _clearLabel->object().localPosition();
        p.y = character.y + kClearBannerAbove;
        _clearLabel->object().setLocalPosition(p);
    }
    const bool cheer = !_isPlayedEndSound;
    _isPlayedEndSound = true;
    return cheer;
}

void Game::moveClouds(eng::Vec3 character) {
    for (auto& ref : clouds) {
        Cloud* cloud = ref.get();
        if (!cloud) continue;
        // With the character at -1000, a cloud at -300 is exactly 700 above and stays; one at -250
        // is placed anew and gets a fresh skin.
        if (cloud->object().localPosition().y - character.y <= kCloudOutOfSightAbove) continue;
        placeCloud(*cloud, false);
        cloud->UpdateSkin(cloudSkin());
    }
}

// Returns true while only the small label is in use, and false once the effect label shows a
// number or time is up.
bool Game::countDown() {
    setShown(_timeAttackLabel.get(), true);
    _timeCount -= engine().time().deltaTime();
    auto& tweens = eng::TweenManager::of(engine());
    if (_timeCount < 0) {
        // Clamping keeps negative time off the labels, which read "0 .00" and "0". If the loop
        // comes here again, the next step below zero raises TimeUp again.
        _timeCount = 0;
        TimeTexts texts = TimeAttackTexts(0);
        if (_timeAttackLabel) _timeAttackLabel->text = texts.label;
        if (_timeAttackEffectLabel) {
            _timeAttackEffectLabel->object().setActive(true);
            _timeAttackEffectLabel->text = texts.effect;
        }
        raiseOutcome(PlayOutcome::TimeUp);
        return false;
    }
    const eng::Color red{1, 0, 0, 1};
    if (_timeCount <= kCountdownWarningSeconds) {
        if (_timeAttackEffectLabel) _timeAttackEffectLabel->color = red;
        if (_timeAttackLabel) _timeAttackLabel->color = red;
    }
    // The condition stays true in later frames, so the flag keeps the sequence from being started
    // again each frame. One loop takes 0.25 + 0.5 + 0.25 = 1 second.
    if (_timeCount <= kCountdownWarningSeconds && !_isShouldPlayAnimation && _timeAttackEffectLabel) {
        _isShouldPlayAnimation = true;
        eng::SceneObject& target = _timeAttackEffectLabel->object();
        auto seq = tweens.sequence(&target);
        seq->append(tweens.scale(target, 4.0f, 0.25f))
            .append(tweens.scale(target, 1.0f, 0.5f))
            .appendInterval(0.25f);
        seq->setLoops(5);
    }
    // A single slower pulse of 0.5 + 1.5 = 2 seconds, started once behind its own flag.
    if (_timeCount < kCountdownLastPulseSeconds && !_isShouldPlayAnimation2 && _timeAttackEffectLabel) {
        _isShouldPlayAnimation2 = true;
        eng::SceneObject& target = _timeAttackEffectLabel->object();
        auto seq = tweens.sequence(&target);
        seq->append(tweens.scale(target, 4.0f, 0.5f)).append(tweens.scale(target, 1.0f, 1.5f));
    }
    TimeTexts texts = TimeAttackTexts(_timeCount);
    if (_timeAttackLabel) _timeAttackLabel->text = texts.label;
    if (!texts.effect.empty()) {
        if (_timeAttackEffectLabel) {
            _timeAttackEffectLabel->object().setActive(true);
            _timeAttackEffectLabel->text = texts.effect;
        }
        return false;
    }
    return true;
}

Game::TimeTexts Game::TimeAttackTexts(float timeCount) {
    // Half to even, as the countdown has always rounded; nearbyint follows the default mode.
    const double r = std::nearbyint(static_cast<double>(timeCount) * 100.0) / 100.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", r);
    std::string t = buffer;
    TimeTexts out;
    if (timeCount <= kCountdownWarningSeconds) {
        // Dropping one character removes the whole seconds, which the effect label shows instead;
        // this fits values with one digit before the point. For 3.4 within the warning limit,
        // "3.40" becomes "0 .40" and the effect is "3".
        out.label = "0 " + t.substr(1);
        // Ties go to the even number here too: 2.5 shows "2" and 3.5 shows "4".
        out.effect = std::to_string(static_cast<long>(std::nearbyint(static_cast<double>(timeCount))));
        return out;
    }
    // A leading zero keeps two digits before the point; 9.996 rounds to 10.00 and gets none.
    out.label = r < 10 ? "0" + t : t;
    return out;
}

}  // namespace st
