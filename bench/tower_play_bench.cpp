#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/render_module.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"
#include "game/app/autoplay.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/data/constants/play_flag_key.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/project_setting.h"
#include "game/data/user/user_data.h"
#include "game/tower/game.h"
#include "game/tower/game_manager.h"
#include "game/tower/sky_phase.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace st::bench {
namespace {

constexpr float kFrame = 1.0f / 60;

/// The game headless as the runner sets it up (physics, interface, renderer, silent audio, a store
/// in a temporary folder), a player who has played before, and the automatic player.
struct AutoplayedGame {
    explicit AutoplayedGame(std::uint64_t seed) : player(AutoPlayer::Settings{seed, false}) {
        // The game's lines are still written (their cost is part of a frame), not to the terminal.
        eng::Log::setStderr(false);
        UserData::ResetState();
        ProjectSetting::ForgetEntity();
        CacheData::ForgetEntity();
        PrefsUtility::SetStore(nullptr);
        eng::Engine& e = *engine;
        e.platform().headless = true;
        eng::PrefStore::of(e).useFile(dir / "prefs.dat");
        eng::Resources::of(e).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        physics = std::make_shared<eng::PhysicsWorld>(e);
        e.addModule(physics);
        e.addModule(std::make_shared<eng::UiModule>());
        std::string error;
        renderer = eng::RenderModule::headless(e, error);
        if (renderer) e.addModule(renderer);
        e.addModule(eng::AudioModule::forRun(true));
        registerGameTypes(eng::ComponentRegistry::of(e));
        eng::loadBuildList(e);
        MainManager::CreateSelf();
        PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
        UserData::setCurrentGameMode(0);
        UserData::setCurrentGameStage(0);
        e.loadSceneNow("Game");
    }
    ~AutoplayedGame() {
        engine.reset();
        UserData::ResetState();
        eng::Log::setStderr(true);
    }

    void frame() {
        player.beforeFrame(*engine);
        engine->frame(kFrame);
    }
    Game* game() { return engine->findFirst<Game>(); }
    /// Puts a character that is rolling off back over the middle: the depth is what is measured,
    /// and a fall would start the next play at the top.
    void keepOnTheColumn() {
        Game* g = game();
        if (!g || !g->hexa) return;
        eng::SceneObject& h = g->hexa->object();
        eng::Vec3 p = h.localPosition();
        if (std::fabs(p.x) > 100) h.setLocalPosition({0, p.y, p.z});
    }
    /// Floors below the start the character has sunk.
    double floors() {
        Game* g = game();
        return g && g->hexa ? std::max(0.0, (70.0 - g->hexa->object().localPosition().y) / 70.0) : 0;
    }

    /// Sinks the character to `floors` quickly: the block under it is broken every few frames, and
    /// it is kept over the middle of the column. A set-up, not play: what is left of the tower above
    /// is what a player who digs straight down leaves.
    bool sinkTo(double target) {
        for (int frames = 0; frames < 400000 && floors() < target; frames++) {
            engine->frame(kFrame);
            Game* g = game();
            if (!g || !g->hexa) return false;
            eng::SceneObject& h = g->hexa->object();
            eng::Vec3 p = h.localPosition();
            if (std::fabs(p.x) > 40) h.setLocalPosition({0, p.y, p.z});
            if (frames % 6) continue;
            TileSprite* under = nullptr;
            float best = 1e9f;
            for (auto& chunk : g->patterns)
                for (auto& t : chunk->tiles) {
                    if (!t) continue;
                    eng::Vec3 b = t->object().localPosition() + chunk->object().localPosition();
                    float below = p.y - b.y;
                    auto* sprite = t->object().getComponent<eng::Sprite>();
                    float half = sprite ? sprite->width / 2 : 32;
                    if (below > 0 && below < best && std::fabs(b.x - p.x) < half + 10) {
                        best = below;
                        under = t.get();
                    }
                }
            if (under && best < 260) g->DestroyTileSprite(*under);
        }
        return floors() >= target;
    }

    eng::test::TempDir dir;
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::test::TestEngine>();
    std::shared_ptr<eng::PhysicsWorld> physics;
    std::shared_ptr<eng::RenderModule> renderer;
    AutoPlayer player;
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A frame of an endless play at a depth, the automatic player tapping; the Box2D step apart. With
// draw:1 every frame is drawn, as in a window (headless, into the renderer's own target).
void measurePlayFrames(benchmark::State& state, bool drawn, bool night) {
    AutoplayedGame run(7);
    if (!run.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    for (int i = 0; i < 60; i++) run.frame();
    if (!run.sinkTo(static_cast<double>(state.range(0)))) {
        state.SkipWithError("the play did not reach that depth");
        return;
    }
    run.renderer->setDrawEveryFrame(drawn);
    // The sky moves on by score; the set-up scores nothing, so the night (the star field) is called.
    if (night)
        while (run.game() && run.game()->_currentBackgroundIndex < kSkyPhaseCount)
            run.game()->ChangeBackground();
    for (int i = 0; i < 120; i++) {
        run.frame();
        run.keepOnTheColumn();
    }
    const double physicsBefore = run.physics->stepSeconds();
    double wall = 0, worst = 0;
    long frames = 0;
    for (auto _ : state) {
        auto began = std::chrono::steady_clock::now();
        run.frame();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        wall += took;
        worst = std::max(worst, took);
        frames++;
        run.keepOnTheColumn();
        // A fall ends the play; the result screen's retry starts another at the top.
        if (!run.game()) state.SkipWithError("the play ended while measured");
    }
    const double physics = run.physics->stepSeconds() - physicsBefore;
    int blocks = 0;
    if (Game* g = run.game())
        for (auto& chunk : g->patterns) blocks += static_cast<int>(chunk->tiles.size());
    state.counters["physics_ms"] = frames ? physics * 1000.0 / frames : 0;
    state.counters["other_ms"] = frames ? (wall - physics) * 1000.0 / frames : 0;
    state.counters["live_blocks"] = blocks;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["bodies"] = run.physics->bodyCount();
    state.counters["drawn"] = run.renderer->lastDrawStats().drawn;
    if (Game* g = run.game()) state.counters["sky"] = g->_currentBackgroundIndex;
}

void TowerPlayFrame(benchmark::State& state) { measurePlayFrames(state, state.range(1) != 0, false); }

// The same drawn every frame under the night sky, whose star field covers the screen.
void TowerPlayNightFrame(benchmark::State& state) { measurePlayFrames(state, true, true); }
BENCHMARK(TowerPlayNightFrame)
    ->ArgName("floors")
    ->Arg(20)
    ->Arg(200)
    ->Arg(2000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(TowerPlayFrame)
    ->ArgNames({"floors", "draw"})
    ->ArgsProduct({{20, 200, 2000}, {0, 1}})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// Resident memory of a long autoplayed run: after the first minute of play and at its peak later.
// The content files read, by kind: each atlas and clip should be read once however many plays
// there are (`*_reads` equal to `*_files`, `most_reads_of_one` 1); other content (prefabs) is let
// go with its scene and read again. draw:1 draws every frame, so
// the atlases' pictures are read too.
void TowerPlayMemory(benchmark::State& state) {
    const long frames = state.range(0);
    for (auto _ : state) {
        const long picturesBefore = eng::GpuTexture::readCount();
        AutoplayedGame run(11);
        run.renderer->setDrawEveryFrame(state.range(1) != 0);
        long afterMinute = 0, peak = 0;
        // Drawn, each picture is read the first time something shows it: the capsule machine's
        // atlas only on the first errand there, minutes in. The growth that counts is the one after
        // the last new picture.
        long lastPictureFrame = 0, afterLastPicture = 0, peakAfterLastPicture = 0;
        long picturesSoFar = eng::GpuTexture::readCount();
        int plays = 0;
        run.engine->sceneLoaded().subscribe([&plays](eng::Scene& scene, eng::LoadMode) {
            if (scene.name() == "Game") plays++;
        });
        for (long i = 0; i < frames; i++) {
            run.frame();
            if (i == 3600) afterMinute = residentKb();
            if (i > 3600 && i % 1000 == 0) peak = std::max(peak, residentKb());
            if (eng::GpuTexture::readCount() != picturesSoFar) {
                picturesSoFar = eng::GpuTexture::readCount();
                lastPictureFrame = i;
                afterLastPicture = peakAfterLastPicture = residentKb();
            } else if (i % 1000 == 0) {
                peakAfterLastPicture = std::max(peakAfterLastPicture, residentKb());
            }
        }
        state.counters["rss_after_1min_MB"] = afterMinute / 1024.0;
        state.counters["rss_peak_later_MB"] = peak / 1024.0;
        state.counters["growth_MB"] = (peak - afterMinute) / 1024.0;
        state.counters["last_new_picture_frame"] = static_cast<double>(lastPictureFrame);
        state.counters["growth_after_last_picture_MB"] = (peakAfterLastPicture - afterLastPicture) / 1024.0;
        state.counters["taps"] = static_cast<double>(run.player.taps());
        state.counters["plays"] = plays;
        int atlasFiles = 0, atlasReads = 0, clipFiles = 0, clipReads = 0, most = 0;
        for (const auto& [path, read] : eng::Resources::of(*run.engine).reads()) {
            if (path.starts_with("Atlas/")) atlasFiles++, atlasReads += read.count;
            if (path.starts_with("Audio/")) clipFiles++, clipReads += read.count;
            if (path.starts_with("Atlas/") || path.starts_with("Audio/")) most = std::max(most, read.count);
        }
        state.counters["atlas_files"] = atlasFiles;
        state.counters["atlas_reads"] = atlasReads;
        state.counters["clip_files"] = clipFiles;
        state.counters["clip_reads"] = clipReads;
        state.counters["most_reads_of_one"] = most;
        state.counters["pictures_read"] = static_cast<double>(eng::GpuTexture::readCount() - picturesBefore);
    }
}
BENCHMARK(TowerPlayMemory)
    ->ArgNames({"frames", "draw"})
    ->Args({100000, 0})
    ->Args({20000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace st::bench
