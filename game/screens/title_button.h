#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "game/frame/click_receiver.h"

namespace st {

/// The title's ways to the capsule machine and to the collection.
class TitleButton : public eng::Component {
public:
    void OnGachaClick();
    void OnCollectionClick();
};

/// On a title button: passes a click to the nearest TitleButton from this object upwards, as the
/// handler it names.
class TitleButtonClick : public ClickReceiver {
public:
    enum class Handler { Gacha = 0, Collection = 1 };

    Handler _handler = Handler::Gacha;

    static void reflect(eng::FieldBinder<TitleButtonClick>& f) {
        f.field("_handler", &TitleButtonClick::_handler);
    }

    void OnClick() override;
};

}  // namespace st
