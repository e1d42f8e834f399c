#pragma once

#include <memory>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace st {

/// The capsule machine: a tap spends the coins of one draw, stores the drawn character (unlocked,
/// current and last used) and only then plays the animation, so leaving mid-animation keeps the
/// draw. One per scene, reached through Instance().
class GachaController : public eng::Component {
public:
    /// Price of one draw and the balance a draw needs.
    static constexpr int GACHA_CONDITION_COIN = 50;
    /// The highest capsule character; capsule characters are 2 to this.
    static constexpr int MAX_NUMBER_BALL = 45;
    /// Rolls of 1..99 at or below this give a yellow capsule on the first draw.
    static constexpr int FIRST_DRAW_YELLOW_ROLL = 10;
    /// Interface units per unit of the machine's motion table (shakes, capsule opening): the
    /// table is written for a screen half as tall as one unit.
    static constexpr float MOTION_SCALE = 568.0f;
    static constexpr float BODY_FRAME_SECONDS = 0.1f;

    eng::Ref<eng::Sprite> _handleSprite;
    eng::Ref<eng::Button> _backToPrevSceneButton;
    eng::Ref<eng::Sprite> _mainBallSprite;
    eng::Ref<eng::Sprite> _bodySprite;
    eng::Ref<eng::Sprite> _blackSprite;
    eng::Ref<eng::Sprite> _tapSprite;
    eng::Ref<eng::SceneObject> _resultPopUp;
    eng::Ref<eng::Label> _coinLabel;
    eng::Ref<eng::Sprite> _ballSprite1;
    eng::Ref<eng::Sprite> _ballSprite2;
    eng::Ref<eng::SceneObject> _resultPanel;
    eng::Ref<eng::Sprite> _ballGachaSprite;
    eng::Ref<eng::Sprite> _gachaEffSprite;
    eng::Ref<eng::Sprite> _resultCloseButton;
    eng::Ref<eng::Sprite> _newTextSprite;
    eng::Ref<eng::Sprite> _resultBackground;
    /// The drawn character's name in the result pop-up.
    eng::Ref<eng::Label> _nameLabel;

    static void reflect(eng::FieldBinder<GachaController>& f) {
        f.field("_handleSprite", &GachaController::_handleSprite)
            .field("_backToPrevSceneButton", &GachaController::_backToPrevSceneButton)
            .field("_mainBallSprite", &GachaController::_mainBallSprite)
            .field("_bodySprite", &GachaController::_bodySprite)
            .field("_blackSprite", &GachaController::_blackSprite)
            .field("_tapSprite", &GachaController::_tapSprite)
            .field("_resultPopUp", &GachaController::_resultPopUp)
            .field("_coinLabel", &GachaController::_coinLabel)
            .field("_ballSprite1", &GachaController::_ballSprite1)
            .field("_ballSprite2", &GachaController::_ballSprite2)
            .field("_resultPanel", &GachaController::_resultPanel)
            .field("_ballGachaSprite", &GachaController::_ballGachaSprite)
            .field("_gachaEffSprite", &GachaController::_gachaEffSprite)
            .field("_resultCloseButton", &GachaController::_resultCloseButton)
            .field("_newTextSprite", &GachaController::_newTextSprite)
            .field("_resultBackground", &GachaController::_resultBackground)
            .field("_nameLabel", &GachaController::_nameLabel);
    }

    /// The live controller of the scene, or null.
    static GachaController* Instance();

    ~GachaController() override;
    void onStart() override;
    void onUpdate() override;

    /// One tap on the machine: a draw when none is running and the coins allow it.
    void playGachaMachine();
    /// Closes the result pop-up and returns to the idle state.
    void closeResult();
    /// The character of one draw, from the pools as they stand.
    int RandomBall();
    /// Rebuilds the owned pool and the two new pools from the unlock flags.
    void getBallArrays();
    /// Stores the drawn character and sets up the pictures and the name for it.
    void changeBallSpriteFrame(int targetIndex);
    /// Owned characters among 1 to MAX_NUMBER_BALL.
    int GetTotalCollectBall() const;

    static bool IsYellowBall(int index);

    const std::vector<int>& oldIndex() const { return _oldIndex; }
    const std::vector<int>& newIndexRed() const { return _newIndexRed; }
    const std::vector<int>& newIndexYellow() const { return _newIndexYellow; }
    int totalCoin() const { return _totalCoin; }
    bool isStartAnimation() const { return _isStartAnimation; }
    bool isShowNew() const { return _isShowNew; }

private:
    int pickFrom(const std::vector<int>& pool);
    void startAnimation();
    /// Too few coins for a draw: the price (or the coin plate) shakes and a soft thud plays.
    void CantAfford();
    void openCapsule();
    void showBodyFrame(int frame);
    void resetAfterClose();
    void startTapBlink();
    void showCoins();

    std::vector<int> _oldIndex;
    std::vector<int> _newIndexRed;
    std::vector<int> _newIndexYellow;
    int _totalCoin = 0;
    bool _isStartAnimation = false;
    bool _isShowNew = false;
    bool _bodyAnimating = false;
    bool _closing = false;
    float _bodyClock = 0;
    std::shared_ptr<eng::Tween> _sequence;
    /// The tap hint's blink, while a draw is affordable.
    std::shared_ptr<eng::Sequence> tapSQN;
    eng::Vec3 _ballSprite1Pos{};
    eng::Vec3 _ballSprite2Pos{};
    eng::Vec3 _ballGachaPos{};
    eng::Vec3 _mainBallPos{};
};

}  // namespace st
