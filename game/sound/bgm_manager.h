#pragma once

#include <string>

#include "game/sound/audio_manager.h"

namespace st {

/// Plays one looping music track at a time from "Audio/BGM" and fades it out on request, on the
/// scaled clock (a stopped game clock holds the fade). Muting stops the music; unmuting starts the
/// last requested track again from the beginning.
class BGMManager : public AudioManager<BGMManager> {
public:
    static constexpr const char* kClassName = "BGMManager";
    /// Volume lost per second of game time while fading out.
    static constexpr float FADE_OUT_SPEED = 0.9f;

    /// Also adds the scene music switcher to the object.
    void Init() override;
    void onUpdate() override;

    /// Starts `bgmName` from the beginning at full volume, unless it is playing already (a running
    /// fade then goes on). While muted only the name is remembered.
    void PlayBGM(std::string bgmName);
    void StopBGM();
    /// Fades the track out, then plays `nextBGMName` if it is not empty.
    void FadeOutBGM(const std::string& nextBGMName = "");
    /// Pauses the track where it is; a running fade is abandoned at full volume.
    void Pause();
    void Resume();
    void ChangeLoop(bool isLoop);

    void SetIsMute(bool isMute) override;
    bool IsBGM() override { return true; }

    const std::string& LastBGMName() const { return _lastBGMName; }
    bool IsFadeOut() const { return _isFadeOut; }
    eng::AudioSource* Source() const;

private:
    std::string _lastBGMName;
    bool _isFadeOut = false;
};

}  // namespace st
