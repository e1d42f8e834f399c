#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"

namespace st {

/// Sets the result screen up once when it starts: the panel of the kind of play, the coins, the
/// mode and mission headings, next or retry, and the coin offer of every fourth play.
class ResultController : public eng::Component {
public:
    /// The price of one capsule draw: the badge shows from there.
    static constexpr int GACHA_CONDITION_COIN = 50;
    static constexpr int MAX_NUMBER_STAGE = 21;
    /// The coin offer comes on plays that are a multiple of this.
    static constexpr int BONUS_COIN_INTERVAL = 4;

    eng::Ref<eng::Sprite> _canGetPlayerSprite;
    eng::Ref<eng::SceneObject> _firstBonusCoinPopUp;
    eng::Ref<eng::Label> _bonusCoinLabel;
    eng::Ref<eng::Label> _coinLabel;
    eng::Ref<eng::SceneObject> _bigBanner;
    /// Carries a Language: the heading of the mode played.
    eng::Ref<eng::SceneObject> _mode;
    eng::Ref<eng::SceneObject> _contentNoGoal;
    eng::Ref<eng::SceneObject> _buttonRetry;
    eng::Ref<eng::SceneObject> _buttonNext;
    eng::Ref<eng::SceneObject> _contentGoal;
    eng::Ref<eng::SceneObject> _contentTutorial;
    eng::Ref<eng::Label> _lvlNumber;
    /// Carries a MultiLanguages: the mission clear or fail heading.
    eng::Ref<eng::Sprite> _resultSprite;
    eng::Ref<eng::Sprite> _getNewCharSprite;

    static void reflect(eng::FieldBinder<ResultController>& f) {
        f.field("_canGetPlayerSprite", &ResultController::_canGetPlayerSprite)
            .field("_firstBonusCoinPopUp", &ResultController::_firstBonusCoinPopUp)
            .field("_bonusCoinLabel", &ResultController::_bonusCoinLabel)
            .field("_coinLabel", &ResultController::_coinLabel)
            .field("_bigBanner", &ResultController::_bigBanner)
            .field("_mode", &ResultController::_mode)
            .field("_contentNoGoal", &ResultController::_contentNoGoal)
            .field("_buttonRetry", &ResultController::_buttonRetry)
            .field("_buttonNext", &ResultController::_buttonNext)
            .field("_contentGoal", &ResultController::_contentGoal)
            .field("_contentTutorial", &ResultController::_contentTutorial)
            .field("_lvlNumber", &ResultController::_lvlNumber)
            .field("_resultSprite", &ResultController::_resultSprite)
            .field("_getNewCharSprite", &ResultController::_getNewCharSprite);
    }

    void onStart() override;

    /// The mode heading's picture for a game mode, or null for a mode without one.
    static const char* ModeHeading(int mode);
    /// Whether the coin offer is due on this play count and these coins, with a video available.
    static bool IsBonusCoinDue(int playCount, int currentCoin, bool canShowVideo);

private:
    void ShowPanels(int stage);
    void ShowHeadings(int stage);
    void OfferBonusCoin(int stage);
};

}  // namespace st
