#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/pref_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

// Reading JSON of many members: a scene of many objects side by side and a dump of many keys, whose
// checks (depth, repeated keys) once made the read quadratic. docs/PERFORMANCE.md.
namespace eng::bench {
namespace {

std::string wideScene(long objects) {
    std::string text = R"({"kind": "scene", "objects": [)";
    for (long i = 0; i < objects; i++)
        text += (i ? ", " : "") + std::string(R"({"name": "O)") + std::to_string(i) + R"(", "position": [)" +
                std::to_string(i % 100) + ", " + std::to_string(i / 100) + "]}";
    return text + "]}";
}

std::string dumpOf(long keys) {
    std::string text = "{";
    for (long i = 0; i < keys; i++)
        text += (i ? ", " : "") + std::string(R"("KEY_)") + std::to_string(i) +
                R"(": {"slot": "int", "raw": )" + std::to_string(i) + "}";
    return text + "}";
}

// A scene file of N objects read and built, the resource cache emptied first.
void WideSceneLoad(benchmark::State& state) {
    test::TempDir dir;
    test::TestEngine engine;
    Resources::of(engine).setRoots({dir.path()});
    dir.write("build.json", R"({"kind": "build", "scenes": ["Wide"]})");
    dir.write("Scenes/Wide.json", wideScene(state.range(0)));
    if (!loadBuildList(engine).empty()) state.SkipWithError("no build list");
    for (auto _ : state) {
        state.PauseTiming();
        Resources::of(engine).clear();
        state.ResumeTiming();
        if (!engine.loadSceneNow("Wide").empty()) {
            state.SkipWithError("the scene did not load");
            break;
        }
    }
}
BENCHMARK(WideSceneLoad)->ArgName("objects")->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The text of a dump of N keys parsed and checked, and restored into a scratch store.
void PrefDumpRead(benchmark::State& state) {
    const std::string text = dumpOf(state.range(0));
    for (auto _ : state) {
        nlohmann::json dump;
        std::string error;
        PrefStore restored{std::filesystem::path()};
        if (!parsePrefDump(text, dump, error) || !restorePrefs(dump, restored, {}, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}
BENCHMARK(PrefDumpRead)->ArgName("keys")->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The whole `stacktumble --load-prefs FILE` process with a dump of N keys, wall time.
void LoadPrefsCommand(benchmark::State& state) {
    test::TempDir data;
    const std::string file = data.write("dump.json", dumpOf(state.range(0))).string();
    std::vector<std::string> args{ST_EXECUTABLE, "--load-prefs", file, "--data-dir", data.path().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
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
        waitpid(pid, &status, 0);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("--load-prefs failed");
            break;
        }
    }
}
BENCHMARK(LoadPrefsCommand)
    ->ArgName("keys")
    ->Arg(20000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace eng::bench
