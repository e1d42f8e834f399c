#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/atlas_pages.h"
#include "engine/render/render_module.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/ui_module.h"
#include "game/app/game_types.h"
#include "game/app/main_manager.h"
#include "game/services/native_module.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace eng::bench {
namespace {

// Runs the game headless in a fresh data folder with `args`; wall seconds and peak memory.
bool runGame(const test::TempDir& data, std::vector<std::string> args, double& seconds, long& peakKb) {
    args.insert(args.begin(), {ST_EXECUTABLE, "--headless", "--data-dir", data.path().string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole process: start, content, the title scene and its first frame, quitting. With a
// screenshot, the first frame's picture is drawn too (the interface atlas read).
void LaunchToFirstTitleFrame(benchmark::State& state) {
    test::TempDir data;
    std::vector<std::string> args{"--frames", "1"};
    if (state.range(0)) {
        auto script = data.write("shot.txt", "screenshot " + (data / "title.png").string() + "\nwait 1\n");
        args = {"--script", script.string()};
    }
    long peakKb = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!runGame(data, args, seconds, peakKb)) state.SkipWithError("the game did not run");
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(LaunchToFirstTitleFrame)
    ->ArgName("screenshot")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

// An engine set up as the headless runner sets it up, the game's hooks included.
struct RunnerEngine {
    RunnerEngine() {
        engine.addModule(std::make_shared<PhysicsWorld>(engine));
        engine.platform().headless = true;
        engine.platform().dataDir = data.path().string();
        eng::Resources::of(engine).setRoots({ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
        engine.addModule(std::make_shared<UiModule>());
        std::string error;
        renderer = RenderModule::headless(engine, error);
        engine.addModule(renderer);
        engine.addModule(AudioModule::forRun(true));
        st::registerGameTypes(eng::ComponentRegistry::of(engine));
        ok = loadBuildList(engine).empty();
        engine.addModule(st::NativeModule::forDesktop(engine.platform()));
        st::MainManager::CreateSelf();
    }
    LogCapture quiet;
    test::TempDir data;
    eng::test::TestEngine engine;
    std::shared_ptr<RenderModule> renderer;
    bool ok = false;
};

// Loads one scene of the build, with the resource cache emptied each time, so every asset the scene
// names is read again.
void SceneLoad(benchmark::State& state, const std::string& name) {
    RunnerEngine run;
    if (!run.ok) state.SkipWithError("no build list");
    for (auto _ : state) {
        state.PauseTiming();
        eng::Resources::of(run.engine).clear();
        state.ResumeTiming();
        if (!run.engine.loadSceneNow(name).empty()) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
}

// One headless frame of a scene once it runs (its first frames done), with or without a picture.
void SceneFrame(benchmark::State& state, const std::string& name) {
    RunnerEngine run;
    if (!run.ok || !run.engine.loadSceneNow(name).empty()) state.SkipWithError("the scene did not load");
    run.renderer->setDrawEveryFrame(state.range(0) != 0);
    for (int i = 0; i < 30; i++) run.engine.frame(1.0f / 60);
    for (auto _ : state) run.engine.frame(1.0f / 60);
}
BENCHMARK_CAPTURE(SceneFrame, Title, std::string("Title"))->ArgName("draw")->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(SceneFrame, Basics, std::string("Basics"))->ArgName("draw")->Arg(0)->Arg(1);

// A title frame with the frame-rate overlay hidden or shown, with or without a picture: what the
// overlay adds to a frame.
void OverlayFrame(benchmark::State& state) {
    RunnerEngine run;
    if (!run.ok || !run.engine.loadSceneNow("Title").empty()) state.SkipWithError("the scene did not load");
    DebugOverlay::addTo(run.engine, *run.renderer)->setShown(state.range(0) != 0);
    run.renderer->setDrawEveryFrame(state.range(1) != 0);
    // A full graph, and the readout's text made, before measuring.
    for (std::size_t i = 0; i < DebugOverlay::kHistoryFrames + 30; i++) run.engine.frame(1.0f / 60);
    for (auto _ : state) run.engine.frame(1.0f / 60);
}
BENCHMARK(OverlayFrame)->ArgNames({"overlay", "draw"})->ArgsProduct({{0, 1}, {0, 1}});

// Every scene of the build.
BENCHMARK_CAPTURE(SceneLoad, Title, std::string("Title"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, Game, std::string("Game"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, Result, std::string("Result"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, Collection, std::string("Collection"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, Gacha, std::string("Gacha"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, ModeSelect, std::string("ModeSelect"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, Basics, std::string("Basics"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SceneLoad, Sequences, std::string("Sequences"))->Unit(benchmark::kMillisecond);

// What a scene holds of the atlases once it runs, against the decoded size of the pictures it shows
// (the frames on the pages that list it), both four bytes a pixel; and the frames drawn from a page
// not read with the scene. Counters only: each iteration is a drawn frame.
void ScenePictures(benchmark::State& state, const std::string& name) {
    RunnerEngine run;
    if (!run.ok || !run.engine.loadSceneNow(name).empty()) state.SkipWithError("the scene did not load");
    run.renderer->setDrawEveryFrame(true);
    for (int i = 0; i < 40; i++) run.engine.frame(1.0f / 60);
    for (auto _ : state) run.engine.frame(1.0f / 60);
    double shown = 0;
    for (const auto& atlas : Resources::of(run.engine).cached<Atlas>())
        for (const auto& frame : atlas->frameNames())
            if (const AtlasFrame* f = atlas->frame(frame); atlas->page(f->page).shownIn(name))
                shown += 4.0 * f->width * f->height;
    const double resident = static_cast<double>(AtlasPages::residentBytes(run.engine));
    state.counters["resident_MB"] = resident / (1 << 20);
    state.counters["shown_MB"] = shown / (1 << 20);
    state.counters["ratio"] = shown > 0 ? resident / shown : 0;
    state.counters["misses"] = static_cast<double>(run.renderer->pageMisses());
}
BENCHMARK_CAPTURE(ScenePictures, Title, std::string("Title"))->Iterations(5);
BENCHMARK_CAPTURE(ScenePictures, ModeSelect, std::string("ModeSelect"))->Iterations(5);
BENCHMARK_CAPTURE(ScenePictures, Game, std::string("Game"))->Iterations(5);
BENCHMARK_CAPTURE(ScenePictures, Result, std::string("Result"))->Iterations(5);
BENCHMARK_CAPTURE(ScenePictures, Collection, std::string("Collection"))->Iterations(5);
BENCHMARK_CAPTURE(ScenePictures, Gacha, std::string("Gacha"))->Iterations(5);

}  // namespace
}  // namespace eng::bench
