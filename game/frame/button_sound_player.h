#pragma once

namespace st {

/// What plays the click sound of every button. The effect manager, a layer above the button base,
/// provides it, so a button reaches the sound without knowing the audio code.
class ButtonSoundPlayer {
public:
    virtual void PlayButtonSound() = 0;

protected:
    ~ButtonSoundPlayer() = default;
};

}  // namespace st
