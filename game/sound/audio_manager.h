#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/data/user/user_data.h"
#include "game/frame/singleton_component.h"

namespace st {

/// Shared base of the music and effect managers: a pool of sources on the manager's object, every
/// clip of one resource folder by name, and a mirror of the player's mute setting. The concrete
/// manager's Init sets the four settings and then calls this Init.
template <class T>
class AudioManager : public SingletonComponent<T> {
public:
    void Init() override {
        ComponentWithInit::Init();
        eng::SceneObject& self = this->object();
        if (!self.template getComponent<eng::AudioListener>())
            self.template addComponent<eng::AudioListener>();
        for (int i = 0; i < _audioSourceNum; i++) {
            auto* source = self.template addComponent<eng::AudioSource>();
            source->playOnAwake = false;
            source->setVolume(_volumeDefult);
            source->setLoop(_isLoop);
            _audioSourceList.emplace_back(source);
        }
        eng::Resources& resources = eng::Resources::of(this->engine());
        for (const std::string& path : resources.listFolder(_audioDirectoryPath)) {
            std::string error;
            auto clip = resources.template tryLoad<eng::AudioClip>(path, error);
            if (!clip) {
                // Only clips belong in the folder: the build is broken, so the table stays unfinished.
                eng::Log::error(std::string(T::kClassName) + ": " + error);
                return;
            }
            _audoClipDic[clip->name()] = clip;
        }
    }

    /// Takes the player's mute setting and follows its changes from now on.
    void onStart() override {
        _isMute = UserData::IsMute();
        UserData::OnChangeMuteSetting.subscribe(*this, [this](bool isMute) { SetIsMute(isMute); });
    }

    virtual void SetIsMute(bool isMute) { _isMute = isMute; }

    /// Sets the pitch of every source, unless it is the pitch last set.
    virtual void ChangePitch(float pitch) {
        if (pitch == _pitch) return;
        _pitch = pitch;
        for (auto& source : _audioSourceList)
            if (source) source->setPitch(pitch);
    }

    virtual bool IsBGM() { return true; }

    bool IsMute() const { return _isMute; }
    const std::vector<eng::Ref<eng::AudioSource>>& AudioSources() const { return _audioSourceList; }
    bool HasClip(const std::string& name) const { return _audoClipDic.count(name) > 0; }
    std::size_t ClipCount() const { return _audoClipDic.size(); }

protected:
    float _pitch = 1.0f;
    std::string _nextAudioName;
    bool _isMute = false;
    std::vector<eng::Ref<eng::AudioSource>> _audioSourceList;
    int _audioSourceNum = 0;
    float _volumeDefult = 1.0f;
    bool _isLoop = false;
    std::map<std::string, std::shared_ptr<eng::AudioClip>> _audoClipDic;
    std::string _audioDirectoryPath;
};

}  // namespace st
