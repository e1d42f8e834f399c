/*
 * Runs the capsule machine from payment to result. A play takes the coins, draws a character from
 * pools built from the unlock state, stores it, and then starts one long tween sequence that
 * merely shows the outcome. Closing the result shrinks the pop-up and puts back the positions,
 * angles and visibility the play changed. _isStartAnimation is set from the payment until that
 * reset and blocks further plays, while _totalCoin holds the working copy of the coins.
 */
#include "game/capsules/gacha_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/tweener.h"
#include "game/capsules/character_name.h"
#include "game/capsules/collection_button.h"
#include "game/data/constants/audio_name.h"
#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/shake_cue.h"
#include "game/services/common_native_manager.h"
#include "game/sound/se_manager.h"

namespace st {
namespace {

GachaController* gInstance = nullptr;

// These characters form the yellow pool, which has its own odds in RandomBall and its own capsule
// pictures; the other drawable ones are red.
constexpr int kYellowBalls[] = {7, 8, 9, 25, 26, 27, 40, 43, 45};

void SetAlpha(const eng::Ref<eng::Sprite>& s, float a) {
    if (s) s->setAlpha(a);
}

// Tweens on the pop-up are built while it is inactive, so they have no owner; the sequence that
// holds them belongs to the controller.
std::shared_ptr<eng::Tween> MoveWorld(eng::TweenManager& tw, eng::SceneObject* o, eng::Vec3 to, float d) {
    return tw.to([o] { return o->position(); }, [o](eng::Vec3 v) { o->setPosition(v); }, to, d);
}

void ShowPopUp(const eng::Ref<eng::SceneObject>& popUp, bool shown) {
    if (!popUp) return;
    // Zero is right in both directions: a pop-up being shown starts here and is grown to full size
    // by the animation.
    popUp->setLocalScale({0, 0, 0});
    // Closed, it is out of the tree: a pop-up of scale 0 would still catch taps on the machine.
    popUp->setActive(shown);
}

}  // namespace

GachaController* GachaController::Instance() { return gInstance; }

GachaController::~GachaController() {
    // The pointer is cleared only while it still names this object, so a controller that started
    // later stays registered.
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
        // The lift is applied once per scene. Each play records the position after it, so the
        // reset does not lose it.
        p.y += 90;
        _ballGachaSprite->object().setLocalPosition(p);
    }
    // The halves sit on their lower edge, a little above the pop-up's centre.
    for (eng::Sprite* half : {_ballSprite1.get(), _ballSprite2.get()}) {
        if (!half) continue;
        eng::Vec3 p = half->object().localPosition();
        // A half 160 high at y 0 moves to 0 - 80 + 50 = -30.
        p.y = p.y - half->nativeSize().y / 2 + 50;
        half->object().setLocalPosition(p);
    }
    // Recorded once, before any play moves the capsule; each reset returns it here.
    if (_mainBallSprite) _mainBallPos = _mainBallSprite->object().localPosition();

    // The label, the price check and the payment all use this copy, and a play writes it back to
    // the stored coins. Code that changes the stored coins while the machine is open has to update
    // it too.
    _totalCoin = UserData::coinCount();
    showCoins();

    ShowPopUp(_resultPopUp, false);
    SetAlpha(_resultBackground, 0);
    SetAlpha(_tapSprite, _totalCoin >= GACHA_CONDITION_COIN ? 1.0f : 0.0f);
    // With too few coins the hint stays hidden and no blink is started.
    if (_totalCoin >= GACHA_CONDITION_COIN) startTapBlink();
    if (_resultCloseButton)
        if (auto* fade = _resultCloseButton->object().getComponent<eng::Tweener>()) fade->setEnabled(false);

    getBallArrays();
}

void GachaController::showCoins() {
    if (_coinLabel) _coinLabel->text = std::to_string(_totalCoin);
}

void GachaController::getBallArrays() {
    _oldIndex.clear();
    _newIndexRed.clear();
    _newIndexYellow.clear();
    // Counting starts at 2, so character 1 is in no pool and cannot be drawn. Each of the others
    // lands in exactly one pool: owned, new yellow or new red.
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
    // Unlike the pools, this count includes character 1.
    for (int i = 1; i <= MAX_NUMBER_BALL; i++)
        if (UserData::isUnlockPlayer(i)) count++;
    return count;
}

int GachaController::pickFrom(const std::vector<int>& pool) {
    if (!pool.empty()) return pool[engine().random().rangeExclusive(0, static_cast<int>(pool.size()))];
    // Only stored data changed outside the game empties a chosen pool. The coins are already
    // taken, so the draw still gives a character: a new one if any is left, else an owned one.
    std::vector<int> fallback = _newIndexRed;
    // Both kinds of new character are merged, so here yellow and red ones have equal odds per
    // character.
    fallback.insert(fallback.end(), _newIndexYellow.begin(), _newIndexYellow.end());
    if (fallback.empty()) fallback = _oldIndex;
    eng::Log::warning("RandomBall: the chosen pool is empty; drawing from " +
                      std::to_string(fallback.size()) + " other characters");
    // With all three pools empty, any drawable number is given rather than none.
    if (fallback.empty()) return engine().random().rangeInclusive(2, MAX_NUMBER_BALL);
    return fallback[engine().random().rangeExclusive(0, static_cast<int>(fallback.size()))];
}

int GachaController::RandomBall() {
    // The roll has 99 equal values, 1 to 99, so each value is worth slightly more than one
    // percent.
    const int r = engine().random().rangeInclusive(1, 99);
    // The first draw ignores the owned pool and so aims at a new character. Its flag is set before
    // the pick, inside the caller's joint save.
    if (UserData::isFirstGacha()) {
        UserData::setIsFirstGacha();
        return pickFrom(r <= FIRST_DRAW_YELLOW_ROLL ? _newIndexYellow : _newIndexRed);
    }
    const bool red = !_newIndexRed.empty();
    const bool yellow = !_newIndexYellow.empty();
    // With nothing new left, each character from 2 up is equally likely.
    if (!red && !yellow) return engine().random().rangeInclusive(2, MAX_NUMBER_BALL);
    // With both colours left, rolls 1 to 10 repeat an owned character, 11 to 20 give a new yellow
    // one and 21 to 99 a new red one.
    if (r <= 10) return pickFrom(_oldIndex);
    if (red && yellow) return pickFrom(r <= 20 ? _newIndexYellow : _newIndexRed);
    if (red) return pickFrom(_newIndexRed);
    // With only yellow left, rolls 1 to 40 repeat an owned character and 41 to 99 give a new one,
    // so the last yellow ones come more slowly than red ones would.
    return pickFrom(r <= 40 ? _oldIndex : _newIndexYellow);
}

void GachaController::changeBallSpriteFrame(int targetIndex) {
    // The drawn character becomes the one in use, even when it was already owned.
    UserData::setCurrentPlayer(targetIndex);
    UserData::setLastUsePlayer(targetIndex);

    const bool yellow = IsYellowBall(targetIndex);
    if (_ballSprite1) _ballSprite1->spriteName = yellow ? "gacha_hit_2" : "gacha_hit_1";
    if (_mainBallSprite) _mainBallSprite->spriteName = yellow ? "gacha_capsule_2" : "gacha_capsule_1";
    // The picture of character 2 is shown 20 further left. The shift lasts for one result, because
    // the position restored on closing was recorded before it.
    if (targetIndex == 2 && _ballGachaSprite) {
        eng::Vec3 p = _ballGachaSprite->object().localPosition();
        p.x -= 20;
        _ballGachaSprite->object().setLocalPosition(p);
    }
    if (_ballGachaSprite)
        _ballGachaSprite->spriteName =
            StringUtility::FormatWith("gacha_player_{0}", std::to_string(targetIndex));
    if (_nameLabel) _nameLabel->text = localizedCharacterName(targetIndex);

    // This has to be read before the unlock below; afterwards every draw would look like a repeat.
    _isShowNew = !UserData::isUnlockPlayer(targetIndex);
    if (_isShowNew)
        if (CommonNativeManager* native = CommonNativeManager::Existing())
            native->ReportToFlurry("Skin_" + std::to_string(GetTotalCollectBall() + 1));

    UserData::setUnLockPlayer(targetIndex, true);
    // The pools are rebuilt at once, so the next draw already treats this character as owned.
    getBallArrays();
}

void GachaController::playGachaMachine() {
    eng::Log::info("playGachaMachine-");
    // A tap during the animation or while the result is open ends here, before any coins are
    // taken.
    if (_isStartAnimation) {
        eng::Log::info("playGachaMachine-End");
        return;
    }
    eng::Log::info("playGachaMachine-_isStartAnimation");
    if (_totalCoin < GACHA_CONDITION_COIN) {
        CantAfford();
        eng::Log::info("playGachaMachine-End");
        return;
    }
    eng::Log::info("playGachaMachine-_totalCoin >= GACHA_CONDITION_COIN");
    _isStartAnimation = true;
    // Back stays disabled until resetAfterClose, so this button cannot leave in the middle of a
    // draw.
    if (_backToPrevSceneButton) _backToPrevSceneButton->isEnabled = false;
    SetAlpha(_resultCloseButton, 0);
    // The resting places are recorded before the draw and the animation move anything;
    // resetAfterClose restores them.
    if (_ballSprite1) _ballSprite1Pos = _ballSprite1->object().localPosition();
    if (_ballSprite2) _ballSprite2Pos = _ballSprite2->object().localPosition();
    if (_ballGachaSprite) _ballGachaPos = _ballGachaSprite->object().localPosition();
    // The blink is paused before the hint is hidden, since its next step could show the hint
    // again.
    if (tapSQN) tapSQN->pause();
    SetAlpha(_tapSprite, 0);

    {
        // The coins and the character they buy reach the disk in one save: a kill in between must
        // not keep the payment without the draw.
        UserData::SaveTogether draw;
        _totalCoin -= GACHA_CONDITION_COIN;
        showCoins();
        UserData::coinCount(_totalCoin);

        const int index = RandomBall();
        eng::Log::info("playGachaMachine - " + std::to_string(index));
        changeBallSpriteFrame(index);
    }
    // The result is already settled and the save block closed, so the animation decides nothing.
    startAnimation();
    eng::Log::info("playGachaMachine-End");
}

void GachaController::CantAfford() {
    // The machine's price when it shows one, else the coin plate the coins are read from.
    eng::SceneObject* target = findDescendant(object(), "Price");
    if (!target && _coinLabel) target = _coinLabel->object().parent();
    if (ShakeCue* cue = ShakeCue::On(target)) cue->Play();
    if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_BOUND);
}

// The whole timeline is built here in one go and plays afterwards. The pop-up appears 4.1 seconds
// in, the capsule opens at 6.03 and the close button comes at 7.03. A missing sprite is replaced
// by a pause of the same length, so the sounds and later steps keep their times.
void GachaController::startAnimation() {
    auto& tw = eng::TweenManager::of(engine());
    auto seq = tw.sequence(&object());
    auto se = [](const char* clip) {
        if (SEManager* m = SEManager::Instance()) m->PlaySE(clip);
    };
    auto body = _bodySprite ? &_bodySprite->object() : nullptr;
    auto panel = _resultPanel ? _resultPanel.get() : nullptr;
    // World positions are read while building, so the shake targets are measured from where the
    // body stands now, not from where an earlier move left it.
    const eng::Vec3 body0 = body ? body->position() : eng::Vec3{};
    const eng::Vec3 panel0 = panel ? panel->position() : eng::Vec3{};

    seq->appendCallback([se] {
        eng::Log::info("playGachaMachine-AppendCallback(1)");
        se(AudioName::SE_GACHA_TURN);
    });
    if (_handleSprite)
        seq->append(tw.rotateLocal(_handleSprite->object(), {0, 0, -90}, 1.0f));
    else
        seq->appendInterval(1.0f);
    seq->appendCallback([this, se] {
        eng::Log::info("playGachaMachine-AppendCallback(2)");
        se(AudioName::SE_GACHA_ROLL);
        // From here onUpdate cycles the body's pictures alongside the shaking.
        _bodyAnimating = true;
    });
    // The body shakes on the spot: 15 moves, alternating around where it stood.
    for (int i = 0; i < 15; i++) {
        // Move 0 goes half a swing to the right, 0.001; up to move 13, odd moves then go to -0.002
        // and even ones to 0.002, each times MOTION_SCALE.
        float dx = 0;
        if (i == 0)
            dx = 0.001f;
        else if (i < 14)
            dx = (i % 2 == 1) ? -0.002f : 0.002f;
        if (body) {
            eng::Vec3 to = body0;
            to.x = i == 14 ? 0.0f : body0.x + dx * MOTION_SCALE;
            seq->append(tw.move(*body, to, 0.1f));
        } else {
            seq->appendInterval(0.1f);
        }
    }
    seq->appendCallback([this] {
        eng::Log::info("playGachaMachine-AppendCallback(3)");
        // Clearing the flag stops the cycling in onUpdate, so the first picture set next remains.
        _bodyAnimating = false;
        showBodyFrame(1);
    });
    seq->appendInterval(0.3f);
    if (_mainBallSprite && _blackSprite) {
        eng::Vec3 to = _mainBallSprite->object().position();
        // Only the height is taken from the black sprite, so the capsule drops straight down.
        to.y = _blackSprite->object().position().y;
        seq->append(
            tw.move(_mainBallSprite->object(), to, 0.5f)->setEase(eng::Ease::OutBounce).shared_from_this());
    } else {
        seq->appendInterval(0.5f);
    }
    seq->appendInterval(0.8f);
    seq->appendCallback([this] {
        eng::Log::info("playGachaMachine-AppendCallback(4)");
        // The dropped capsule gives way to the two halves in the pop-up, and the reset enables it
        // again for the next play.
        if (_mainBallSprite) _mainBallSprite->setEnabled(false);
        SetAlpha(_resultBackground, 0.5f);
        ShowPopUp(_resultPopUp, true);
    });
    if (eng::SceneObject* popUp = _resultPopUp.get())
        seq->append(tw.to([popUp] { return popUp->localScale(); },
                          [popUp](eng::Vec3 v) { popUp->setLocalScale(v); }, {1, 1, 1}, 0.2f));
    else
        seq->appendInterval(0.2f);
    seq->appendInterval(1.0f);
    const float shake[6][2] = {
        {-0.03f, 0.03f}, {0.06f, -0.06f}, {-0.03f, 0.03f}, {0.03f, 0.03f}, {-0.06f, -0.06f}};
    for (int i = 0; i < 6; i++) {
        // Six steps of 0.03 seconds take 0.18 seconds, with or without a panel.
        if (!panel) {
            seq->appendInterval(0.03f);
            continue;
        }
        eng::Vec3 to = i == 5 ? eng::Vec3{0, 0, panel0.z}
                              : eng::Vec3{panel0.x + shake[i][0] * MOTION_SCALE,
                                          panel0.y + shake[i][1] * MOTION_SCALE, panel0.z};
        seq->append(MoveWorld(tw, panel, to, 0.03f));
    }
    seq->appendInterval(0.55f);
    seq->appendCallback([this] {
        eng::Log::info("playGachaMachine-AppendCallback(5)");
        openCapsule();
    });
    seq->appendInterval(0.5f);
    seq->appendCallback([this, se] {
        eng::Log::info("playGachaMachine-AppendCallback(6)");
        se(AudioName::SE_ITEM);
        SetAlpha(_gachaEffSprite, 1);
        if (_isShowNew) SetAlpha(_newTextSprite, 1);
    });
    seq->appendInterval(0.5f);
    seq->appendCallback([this] {
        eng::Log::info("playGachaMachine-AppendCallback(7)");
        if (!_resultCloseButton) return;
        // A close button with a Tweener fades in; one without it is shown at once.
        if (auto* fade = _resultCloseButton->object().getComponent<eng::Tweener>()) {
            fade->setEnabled(true);
            fade->playForward();
        } else {
            SetAlpha(_resultCloseButton, 1);
        }
    });
    // Kept so that closing the result can stop whatever is left of the sequence.
    _sequence = seq;
}

// These tweens start at once and outside the sequence, so each half turns and slides at the same
// time, the first to the left and the second to the right. The sequence waits the same 0.5 seconds
// before showing the character's effect.
void GachaController::openCapsule() {
    auto& tw = eng::TweenManager::of(engine());
    const float d = 0.1f * MOTION_SCALE;
    if (_ballSprite1) {
        eng::SceneObject& o = _ballSprite1->object();
        tw.rotateLocal(o, {0, 0, 45}, 0.5f);
        tw.move(o, o.position() + eng::Vec3{-d, -d, 0}, 0.5f);
    }
    if (_ballSprite2) {
        eng::SceneObject& o = _ballSprite2->object();
        tw.rotateLocal(o, {0, 0, -45}, 0.5f);
        tw.move(o, o.position() + eng::Vec3{d, -d, 0}, 0.5f);
    }
}

void GachaController::showBodyFrame(int frame) {
    if (_bodySprite) _bodySprite->spriteName = "gacha_body_" + std::to_string(frame);
}

void GachaController::onUpdate() {
    if (!_bodyAnimating) return;
    // The body's three frames while the machine rolls.
    _bodyClock += engine().time().deltaTime();
    // The remainder is taken before the 1 is added, so the pictures run 1, 2, 3, 1. After 3.5
    // frame lengths, 3 % 3 = 0 gives picture 1 again.
    showBodyFrame(1 + static_cast<int>(_bodyClock / BODY_FRAME_SECONDS) % 3);
}

void GachaController::closeResult() {
    // A second tap during the 0.2 second shrink is ignored, so the reset runs once per closing.
    if (_closing) return;
    _closing = true;
    if (_resultPopUp) {
        auto shrink = eng::TweenManager::of(engine()).scale(*_resultPopUp, 0.0f, 0.2f);
        // The reset waits for the shrink to end, because it takes the pop-up out of the tree.
        shrink->onComplete([this] { resetAfterClose(); });
    } else {
        resetAfterClose();
    }
}

void GachaController::resetAfterClose() {
    _closing = false;
    // The sequence is stopped first, so none of its later steps can undo the values restored
    // below.
    if (_sequence) _sequence->kill();
    ShowPopUp(_resultPopUp, false);
    if (_mainBallSprite) {
        _mainBallSprite->object().setLocalPosition(_mainBallPos);
        _mainBallSprite->setEnabled(true);
    }
    SetAlpha(_gachaEffSprite, 0);
    SetAlpha(_newTextSprite, 0);
    _isStartAnimation = false;
    SetAlpha(_resultBackground, 0);
    SetAlpha(_resultCloseButton, 0);
    if (_resultCloseButton)
        if (auto* fade = _resultCloseButton->object().getComponent<eng::Tweener>()) {
            // The fade is rewound and switched off, so the next result plays it from the start and
            // not before its turn.
            fade->resetToBeginning();
            fade->setEnabled(false);
        }
    for (eng::Sprite* s :
         {_ballSprite1.get(), _ballSprite2.get(), _handleSprite.get(), _ballGachaSprite.get()})
        if (s) s->object().setLocalEulerAngles({0, 0, 0});
    // This also takes back the sideways shift made for character 2.
    if (_ballGachaSprite) _ballGachaSprite->object().setLocalPosition(_ballGachaPos);
    if (_ballSprite1) _ballSprite1->object().setLocalPosition(_ballSprite1Pos);
    if (_ballSprite2) _ballSprite2->object().setLocalPosition(_ballSprite2Pos);
    if (_backToPrevSceneButton) _backToPrevSceneButton->isEnabled = true;
    // The play may have used up the coins, in which case the hint stays hidden and its blink
    // paused.
    if (_totalCoin < GACHA_CONDITION_COIN) {
        SetAlpha(_tapSprite, 0);
        return;
    }
    SetAlpha(_tapSprite, 1);
    if (tapSQN)
        tapSQN->play();
    else
        startTapBlink();
}

void GachaController::startTapBlink() {
    if (!_tapSprite) return;
    auto& tw = eng::TweenManager::of(engine());
    tapSQN = tw.sequence(&_tapSprite->object());
    // One round lasts a second, half of it shown and half hidden, and the sequence repeats until a
    // play pauses it.
    tapSQN->appendCallback([this] { SetAlpha(_tapSprite, 1); })
        .appendInterval(0.5f)
        .appendCallback([this] { SetAlpha(_tapSprite, 0); })
        .appendInterval(0.5f);
    tapSQN->setLoops(-1);
}

}  // namespace st
