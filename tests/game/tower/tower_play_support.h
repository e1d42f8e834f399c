#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_module.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "game/tower/game.h"
#include "game/tower/game_manager.h"
#include "tests/game/app/game_run.h"

namespace st::test {

/// The real "Game" scene headless, with physics and a headless renderer (taps land where the
/// blocks are drawn), the managers and a store in a temporary folder.
class TowerPlayRun : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        engine().addModule(std::make_shared<eng::PhysicsWorld>(engine()));
        std::string error;
        auto renderer = eng::RenderModule::headless(engine(), error);
        ASSERT_TRUE(renderer) << error;
        engine().addModule(renderer);
    }

    /// A play of `mode` and `stage` by a player who has played before (no tutorial, no first-time
    /// banners unless `firstTimeAttack`).
    void startPlay(int mode, int stage, bool firstTimeAttack = false) {
        if (!engine().find("MainManager")) MainManager::CreateSelf();
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL_30, firstTimeAttack);
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL_60, firstTimeAttack);
        UserData::setCurrentGameMode(mode);
        UserData::setCurrentGameStage(stage);
        ASSERT_EQ(engine().loadSceneNow("Game"), "");
        // The tower is laid in the first frame; its blocks start in the next.
        frames(2);
        ASSERT_NE(game(), nullptr);
        // Entered with no scene before it (or from itself), the help overlay begins the play at once.
        expectBegun();
    }
    void expectBegun() {
        ASSERT_TRUE(manager()->IsPlayingGame());
        ASSERT_FALSE(engine().find("Canvas/Help")->activeSelf());
    }

    Game* game() { return engine().findFirst<Game>(); }
    GameManager* manager() { return engine().findFirst<GameManager>(); }
    eng::SceneObject& character() { return game()->hexa->object(); }

    /// Presses where `object` is shown, as a player's tap, and lets the frame run.
    void tap(const eng::SceneObject& object) {
        auto at = engine().screenPointOf(object);
        ASSERT_TRUE(at) << object.path() << " is not on the screen";
        engine().input().press(*at);
        frames(1);
        engine().input().release(*at);
    }
    void tapBlock(TileSprite& block) {
        const eng::SceneObject* point = block.object().find("Tap");
        tap(point ? *point : block.object());
    }
    /// Runs frames until `done` or `limit` frames; true when done.
    template <class F>
    bool runUntil(F done, int limit) {
        for (int i = 0; i < limit; i++) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    std::string sceneName() { return engine().activeScene() ? engine().activeScene()->name() : ""; }
    /// Pushes the character off the column to the right so that it falls past the tower.
    void pushOff(float x = 300) {
        eng::Vec3 p = character().localPosition();
        character().setLocalPosition({x, p.y, p.z});
    }
};

}  // namespace st::test
