#pragma once

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/frame/click_receiver.h"
#include "game/frame/singleton_component.h"
#include "game/services/video_reward_receiver.h"

namespace st {

/// The result screen's handlers: the coin offer and its video, the confirmation, the capsule
/// machine and the collection. A finished rewarded video comes back here while the screen shows.
class ResultButton : public SingletonComponent<ResultButton>, public VideoRewardReceiver {
public:
    static constexpr const char* kClassName = "ResultButton";
    /// The mode-select page of the mission stage list.
    static constexpr int MISSION_PAGE = 4;

    eng::Ref<eng::SceneObject> _firstGetCoinPopUp;
    eng::Ref<eng::SceneObject> _getCoinSuccessPopUp;
    eng::Ref<eng::Label> _totalCoinLabel;
    eng::Ref<eng::Label> _totalCoinLabelOthers;
    eng::Ref<eng::Label> _mainCoinLabel;
    eng::Ref<eng::Sprite> _canUseGachaSprite;

    static void reflect(eng::FieldBinder<ResultButton>& f) {
        f.field("_firstGetCoinPopUp", &ResultButton::_firstGetCoinPopUp)
            .field("_getCoinSuccessPopUp", &ResultButton::_getCoinSuccessPopUp)
            .field("_totalCoinLabel", &ResultButton::_totalCoinLabel)
            .field("_totalCoinLabelOthers", &ResultButton::_totalCoinLabelOthers)
            .field("_mainCoinLabel", &ResultButton::_mainCoinLabel)
            .field("_canUseGachaSprite", &ResultButton::_canUseGachaSprite);
    }

    void OnGachaClick();
    void OnCollectionClick();
    void OnYesClick();
    void OnNoClick();
    void OnCloseClick();
    void ContinueGame(bool result) override;
};

/// A button of the result screen bound to one of ResultButton's handlers; the handler plays the
/// button sound.
class ResultButtonHandler : public ClickReceiver {
public:
    enum class Handler { Gacha = 0, Collection = 1, Yes = 2, No = 3, Close = 4 };

    Handler _handler = Handler::Gacha;

    static void reflect(eng::FieldBinder<ResultButtonHandler>& f) {
        f.field("_handler", &ResultButtonHandler::_handler);
    }

    void OnClick() override;
};

}  // namespace st
