#pragma once

#include <string>

#include "game/frame/button_sound_player.h"
#include "game/sound/audio_manager.h"

namespace st {

/// Plays short effects from "Audio/SE" on a pool of 30 sources, several at once, optionally after a
/// delay of game time. With every source busy a new effect is dropped.
class SEManager : public AudioManager<SEManager>, public ButtonSoundPlayer {
public:
    static constexpr const char* kClassName = "SEManager";

    void Init() override;

    /// Plays `seName` now, or after `delay` seconds of game time; the mute setting at the moment of
    /// playing decides.
    void PlaySE(const std::string& seName, float delay = 0, float pitch = 1, float volume = 1);
    /// PlaySE on the run's manager; silent where there is none (a scene run on its own in a test).
    static void Play(const std::string& seName);
    void PlayDelaySE(const std::string& seName, float pitch, float volume);
    void Play(eng::AudioSource& seSource, float pitch, float volume, const std::string& seName);
    /// Stops every source playing or holding `seName`.
    void StopSE(const std::string& seName);

    bool IsBGM() override { return false; }
    /// "SE_Button", for the button base.
    void PlayButtonSound() override;
};

}  // namespace st
