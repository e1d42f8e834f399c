/*
 * Plays effects on the first idle source of the pool. PlaySE checks the name and either schedules
 * PlayDelaySE or calls it at once; that one checks the mute flag, finds a source and lets the
 * four-argument Play set it up and start it. The static Play and PlayButtonSound reach PlaySE
 * through Instance.
 */
#include "game/sound/se_manager.h"

#include "game/data/constants/audio_name.h"
#include "game/data/util/component_extension.h"

namespace st {

void SEManager::Init() {
    _audioDirectoryPath = "Audio/SE";
    _audioSourceNum = 30;
    _volumeDefult = 1.0f;
    _isLoop = false;
    AudioManager<SEManager>::Init();
}

void SEManager::Play(const std::string& seName) {
    if (SEManager* se = Instance()) se->PlaySE(seName);
}

void SEManager::PlaySE(const std::string& seName, float delay, float pitch, float volume) {
    if (seName.empty()) {
        eng::Log::info("SE名空です。");
        return;
    }
    // Unknown names are turned away here, before a delay is started for them.
    if (!_audoClipDic.count(seName)) {
        eng::Log::info(seName + "という名前のSEがありません");
        return;
    }
    if (delay != 0) {
        // The name is copied into the lambda, since the caller's string may no longer exist when
        // the delay ends.
        ComponentExtension::DelayMethod(*this, delay, [this, seName, pitch, volume] {
            PlayDelaySE(seName, pitch, volume);
        }).Start();
        return;
    }
    PlayDelaySE(seName, pitch, volume);
}

void SEManager::PlayDelaySE(const std::string& seName, float pitch, float volume) {
    // Muting only sets this flag, so it holds back effects that are about to start and lets those
    // already sounding run out.
    if (_isMute) return;
    for (auto& source : _audioSourceList)
        if (source && !source->isPlaying()) {
            Play(*source, pitch, volume, seName);
            return;
        }
}

void SEManager::Play(eng::AudioSource& seSource, float pitch, float volume, const std::string& seName) {
    // Pitch, clip and volume are written anew each time because the source still carries those of
    // its last effect; this also overrides a pitch given by ChangePitch.
    seSource.setPitch(pitch);
    auto clip = _audoClipDic.find(seName);
    seSource.setClip(clip == _audoClipDic.end() ? nullptr : clip->second);
    seSource.setVolume(volume);
    seSource.play();
}

void SEManager::StopSE(const std::string& seName) {
    // The search does not end at the first match, as the same effect may be sounding on several
    // sources at once.
    for (auto& source : _audioSourceList)
        if (source && source->clip() && source->clip()->name() == seName) source->stop();
}

void SEManager::PlayButtonSound() {
    // Through Instance, so a manager found here for the first time is initialised first.
    if (SEManager* se = Instance()) se->PlaySE(AudioName::SE_BUTTON, 0, 1, 1);
}

}  // namespace st
