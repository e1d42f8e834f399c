#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/data/constants/audio_name.h"
#include "game/tower/game_manager.h"
#include "tests/game/app/game_run.h"

namespace st::test {

/// The game headless with its managers, and interface pieces built in code on a menu scene: the
/// tower scene's content is not needed for what these components do.
class UiRun : public GameRun {
protected:
    /// Starts on `scene` and lets the managers settle (the music starts a moment in).
    void enter(const std::string& scene = "Title") {
        start(scene);
        frames(2);
    }
    /// The play's manager, as the tower scene holds it.
    GameManager* addGameManager() {
        return engine().createObject("GameManager")->addComponent<GameManager>();
    }
    /// A new object with a Label showing `text`, and `T` on it.
    template <class T>
    T* onLabel(const std::string& name, const std::string& text = "", eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = engine().createObject(name, parent);
        o->addComponent<eng::Label>()->text = text;
        return o->addComponent<T>();
    }
    static const std::string& text(const eng::Component& c) {
        return c.object().getComponent<eng::Label>()->text;
    }
    eng::SceneObject* child(eng::SceneObject* parent, const std::string& name, bool active = true) {
        eng::SceneObject* o = engine().createObject(name, parent);
        o->setActive(active);
        return o;
    }
    float timeScale() { return engine().time().timeScale(); }
    static bool musicPaused() {
        eng::AudioSource* s = BGMManager::Instance()->Source();
        return s && s->isPaused();
    }
};

}  // namespace st::test
