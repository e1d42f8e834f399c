/*
 * Plays one stage from an input script in a complete engine with the real scene and reports how it
 * ended. The script is parsed first, then player data is cleared, modules and game types are
 * registered, mode and stage are chosen, and the scene is loaded. Frames then follow the script,
 * and a short tail gives an undecided play time to finish. Player state is reached through statics
 * outside the engine, so it has to be cleared separately from it.
 */
#include "tools/levels/game_replay.h"

#include <unistd.h>

#include <memory>
#include <system_error>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/engine_setup.h"
#include "engine/platform/script.h"
#include "engine/platform/script_runner.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/ui_module.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/tower/game.h"
#include "game/tower/game_manager.h"
#include "tools/levels/tower_sim.h"

namespace st::levels {

namespace {

void forgetPlayer() {
    UserData::ResetState();
    ProjectSetting::ForgetEntity();
    CacheData::ForgetEntity();
    PrefsUtility::SetStore(nullptr);
}

}  // namespace

RunStatus replayThroughGame(const std::vector<std::filesystem::path>& roots, int stage,
                            const std::string& scriptText, std::string* error) {
    eng::ScriptParseResult parsed = eng::parseScript(scriptText);
    if (!parsed.ok()) {
        if (error) *error = parsed.error;
        return RunStatus::Failed;
    }
    forgetPlayer();
    RunStatus outcome = RunStatus::Running;
    {
        eng::Engine engine;
        eng::registerEngineContent(engine);
        // A fresh player for every replay, in a file of its own that goes with the replay.
        std::error_code ec;
        // Process id and stage are both in the name, so checkers running side by side do not share
        // a file. It is removed before use in case an earlier process with the same id left one; a
        // missing file is no error here.
        const std::filesystem::path prefs =
            std::filesystem::temp_directory_path(ec) /
            ("st_levels-" + std::to_string(::getpid()) + "-" + std::to_string(stage) + ".prefs");
        std::filesystem::remove(prefs, ec);
        eng::PrefStore::of(engine).useFile(prefs);
        eng::Resources::of(engine).setRoots(roots);
        engine.addModule(std::make_shared<eng::PhysicsWorld>(engine));
        engine.addModule(std::make_shared<eng::UiModule>());
        engine.addModule(makeCameraPoints());
        engine.addModule(eng::AudioModule::forRun(true));
        registerGameTypes(eng::ComponentRegistry::of(engine));
        if (std::string e = eng::loadBuildList(engine); !e.empty()) {
            if (error) *error = e;
            return RunStatus::Failed;
        }
        MainManager::CreateSelf();
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        UserData::setCurrentGameMode(0);
        UserData::setCurrentGameStage(stage);
        if (std::string e = engine.loadSceneNow("Game"); !e.empty()) {
            if (error) *error = e;
            return RunStatus::Failed;
        }
        // The order of the tests matters: a first clear on display counts as Cleared even while
        // the manager still reports play, and IsClear is read only once play has stopped. A
        // missing game or manager gives Failed unless an earlier test has decided.
        auto judged = [&] {
            Game* game = engine.findFirst<Game>();
            GameManager* manager = engine.findFirst<GameManager>();
            if (game && game->_isShowingFirstClear) return RunStatus::Cleared;
            if (manager && manager->IsPlayingGame()) return RunStatus::Running;
            if (!game || !manager) return RunStatus::Failed;
            return CacheData::Entity().IsClear ? RunStatus::Cleared : RunStatus::Failed;
        };
        eng::ScriptRunner runner(engine, std::move(parsed.commands), 1.0f / 60.0f);
        for (;;) {
            auto s = runner.beforeFrame();
            if (s == eng::ScriptRunner::Status::Failed) {
                if (error) *error = runner.error();
                outcome = RunStatus::Failed;
                break;
            }
            if (s != eng::ScriptRunner::Status::Running) break;
            engine.frame(1.0f / 60.0f);
            // A play that has begun and ended before the script is over ended early.
            if (GameManager* m = engine.findFirst<GameManager>();
                m && !m->IsPlayingGame() && engine.time().frameCount() > 2) {
                outcome = judged();
                break;
            }
        }
        // 240 frames at 60 per second give the play 4 seconds more to be judged. The loop is
        // skipped when a result is already known, and Running is returned when none comes.
        for (int i = 0; outcome == RunStatus::Running && i < 240; i++) {
            outcome = judged();
            if (outcome == RunStatus::Running) engine.frame(1.0f / 60.0f);
        }
        engine.shutdown();
        std::filesystem::remove(prefs, ec);
    }
    // The engine was destroyed at the end of the block above, so it can no longer use the state
    // being dropped here.
    forgetPlayer();
    return outcome;
}

}  // namespace st::levels
