/*
 * Flips the player's mute setting on a click and swaps itself for the linked button.
 */
#include "game/sound/sound_button_assistant.h"

#include "game/data/user/user_data.h"

namespace st {

void SoundButtonAssistant::onStart() {
    _sprite = object().getComponent<eng::Sprite>();
    // The unmuted twin leaves here, so one button alone sets the starting visibility of both and
    // their start order does not matter.
    if (!_isMute) return;
    if (UserData::IsMute()) {
        if (_otherButton) _otherButton->setActive(false);
    } else {
        if (_otherButton) _otherButton->setActive(true);
        object().setActive(false);
    }
}

void SoundButtonAssistant::OnClick() {
    ButtonAssistant::OnClick();
    UserData::IsMute(!UserData::IsMute());
    object().setActive(false);
    if (_otherButton) _otherButton->setActive(true);
}

}  // namespace st
