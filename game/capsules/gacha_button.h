#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "game/frame/click_receiver.h"

namespace st {

/// The capsule machine's button handlers: the machine body, the pop-up's close button and back.
class GachaButton : public eng::Component {
public:
    /// Back is ignored this long after the scene starts, so a tap meant for the previous screen
    /// does not leave at once.
    static constexpr float BACK_LOCK_SECONDS = 0.25f;

    void onUpdate() override;

    void OnGachaBodyClick();
    void OnCloseResultClick();
    void OnBackToPrevSceneClick();

    /// The mode-select page to show on return: a page's opening state becomes its shown state
    /// (1 → 0, 2 → 3, 5 → 7); the rest stay.
    static int MapReturnPage(int page);

    float timeCount() const { return _timeCount; }

private:
    float _timeCount = 0;
};

/// On a capsule-machine button: passes a click to the nearest GachaButton from this object
/// upwards, as the handler it names.
class GachaButtonClick : public ClickReceiver {
public:
    enum class Handler { GachaBody = 0, CloseResult = 1, BackToPrevScene = 2 };

    Handler _handler = Handler::GachaBody;

    static void reflect(eng::FieldBinder<GachaButtonClick>& f) {
        f.field("_handler", &GachaButtonClick::_handler);
    }

    void OnClick() override;
};

}  // namespace st
