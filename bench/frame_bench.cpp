#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/tower.h"

namespace eng::bench {
namespace {

// Arguments: blocks, sleeping allowed (1) or every body kept awake (0), drawing every frame (1) or not.
void EngineFrame(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    const bool allowSleep = state.range(1) != 0;
    TowerScene tower(boxes, allowSleep);
    tower.renderer->setDrawEveryFrame(state.range(2) != 0);
    if (allowSleep && !tower.settle()) state.SkipWithError("the tower never fell asleep");
    if (!allowSleep) {
        for (int i = 0; i < 120; i++) tower.engine->frame(1.0f / 60);
        // The awake figures are only worth something if the tower is awake.
        if (tower.awakeBodies() != boxes) {
            state.SkipWithError(("only " + std::to_string(tower.awakeBodies()) + " of " +
                                 std::to_string(boxes) + " bodies awake with sleeping off")
                                    .c_str());
            return;
        }
    }
    for (auto _ : state) tower.engine->frame(1.0f / 60);
    state.counters["awake"] = tower.awakeBodies();
}

void RawStep(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    const bool allowSleep = state.range(1) != 0;
    RawTower tower(boxes, allowSleep);
    if (allowSleep && !tower.settle()) state.SkipWithError("the tower never fell asleep");
    if (!allowSleep)
        for (int i = 0; i < 120; i++) tower.step();
    for (auto _ : state) tower.step();
}

void towerArgs(benchmark::internal::Benchmark* b, bool drawing) {
    b->ArgNames({"boxes", "sleep", "draw"});
    for (int boxes : {50, 200, 800})
        for (int sleep : {1, 0})
            for (int draw : drawing ? std::vector<int>{0, 1} : std::vector<int>{0})
                b->Args({boxes, sleep, draw});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(EngineFrame)->Apply([](auto* b) { towerArgs(b, true); });
BENCHMARK(RawStep)->Apply([](auto* b) { towerArgs(b, false); });

}  // namespace
}  // namespace eng::bench
