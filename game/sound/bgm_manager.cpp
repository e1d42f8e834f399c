/*
 * Runs the music on a single source. PlayBGM records each known name in _lastBGMName, even while
 * muted, so that unmuting can start it. FadeOutBGM only sets a flag and the next name; onUpdate
 * then lowers the volume frame by frame, stops the track and starts the next. Starting, stopping
 * and pausing put the volume back to _volumeDefult, so a broken-off fade does not leave later
 * music quiet.
 */
#include "game/sound/bgm_manager.h"

#include "game/sound/auto_bgm_switcher.h"

namespace st {

void BGMManager::Init() {
    // These settings come before the base Init, which reads them to create the source and load the
    // clips.
    _audioDirectoryPath = "Audio/BGM";
    _audioSourceNum = 1;
    _volumeDefult = 1.0f;
    _isLoop = true;
    AudioManager<BGMManager>::Init();
    object().addComponent<AutoBGMSwitcher>();
}

eng::AudioSource* BGMManager::Source() const {
    return _audioSourceList.empty() ? nullptr : _audioSourceList.front().get();
}

void BGMManager::PlayBGM(std::string bgmName) {
    if (bgmName.empty()) {
        eng::Log::warning("BGM名空です。");
        return;
    }
    auto clip = _audoClipDic.find(bgmName);
    if (clip == _audoClipDic.end()) {
        eng::Log::warning(bgmName + "という名前のBGMがありません");
        return;
    }
    _lastBGMName = bgmName;
    if (_isMute) return;
    eng::AudioSource* source = Source();
    if (!source) return;
    if (source->isPlaying() && source->clip() && source->clip()->name() == bgmName) return;
    _isFadeOut = false;
    source->setVolume(_volumeDefult);
    _nextAudioName.clear();
    source->setClip(clip->second);
    source->play();
}

void BGMManager::StopBGM() {
    eng::AudioSource* source = Source();
    if (!source) return;
    source->stop();
    source->setVolume(_volumeDefult);
    _isFadeOut = false;
}

void BGMManager::FadeOutBGM(const std::string& nextBGMName) {
    _isFadeOut = true;
    _nextAudioName = nextBGMName;
}

void BGMManager::onUpdate() {
    if (!_isFadeOut) return;
    eng::AudioSource* source = Source();
    if (!source) return;
    // From volume 1 the fade takes about 1.1 seconds (1 / 0.9); a frame of 0.02 seconds takes off
    // 0.018.
    source->setVolume(source->volume() - FADE_OUT_SPEED * engine().time().deltaTime());
    if (source->volume() > 0) return;
    // Stopping first ends the fade and also matters when the next track is the same one: PlayBGM
    // would return early if the source were still playing it.
    StopBGM();
    if (!_nextAudioName.empty()) PlayBGM(_nextAudioName);
}

void BGMManager::Pause() {
    eng::AudioSource* source = Source();
    if (!source) return;
    source->pause();
    source->setVolume(_volumeDefult);
    _isFadeOut = false;
}

void BGMManager::Resume() {
    if (eng::AudioSource* source = Source()) source->unPause();
}

void BGMManager::ChangeLoop(bool isLoop) {
    if (eng::AudioSource* source = Source()) source->setLoop(isLoop);
}

void BGMManager::SetIsMute(bool isMute) {
    // The flag has to change first, because PlayBGM starts nothing while _isMute is set. If no
    // track was requested yet, the empty name only logs a warning.
    AudioManager<BGMManager>::SetIsMute(isMute);
    if (isMute)
        StopBGM();
    else
        PlayBGM(_lastBGMName);
}

}  // namespace st
