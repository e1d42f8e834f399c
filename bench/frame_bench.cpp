#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/tower.h"
#include "engine/assets/resources.h"
#include "engine/render/turn_cache.h"
#include "engine/ui/sprite.h"
#include "tests/support/test_pictures.h"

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

// A picture a frame of `blocks` 70-unit blocks at rest, upright (turn:0) or each tilted by `turn`
// degrees, in the software renderer: (blocks:40 - blocks:0) / 40 is what one block costs, tilted
// beside upright.
void RestingBlocksDrawn(benchmark::State& state) {
    TowerScene tower(0, true);
    tower.renderer->setDrawEveryFrame(true);
    // A block picture of its own size, opaque with a soft edge, as the game's are at 640 x 1136.
    test::writePng(tower.dir / "Atlas/Block.png", 70, 70, [](int x, int y) -> test::Rgba {
        const int edge = std::min({x, y, 69 - x, 69 - y});
        return {200, 120, 60, static_cast<std::uint8_t>(edge == 0 ? 128 : 255)};
    });
    tower.dir.write(
        "Atlas/Block.json",
        R"({"kind": "atlas", "image": "Block.png", "frames": [{"name": "block", "rect": [0, 0, 70, 70]}]})");
    auto block = Resources::of(*tower.engine).load<Atlas>("Atlas/Block");
    const int blocks = static_cast<int>(state.range(0));
    for (int i = 0; i < blocks; i++) {
        SceneObject* o = tower.engine->createObject("Resting");
        o->setLocalPosition({-245.0f + (i % 8) * 70, -400.0f + (i / 8) * 90, 0});
        o->setLocalEulerAngles({0, 0, static_cast<float>(state.range(1)) * (i % 2 ? 1 : -1)});
        Sprite* s = o->addComponent<Sprite>();
        s->atlas = block;
        s->spriteName = "block";
        s->width = s->height = TowerScene::kBox;
    }
    for (int i = 0; i < 10; i++) tower.engine->frame(1.0f / 60);
    const std::int64_t hits = tower.renderer->turnCache()->hits();
    for (auto _ : state) tower.engine->frame(1.0f / 60);
    state.counters["drawn"] = tower.renderer->lastDrawStats().drawn;
    state.counters["from_kept_copies"] = benchmark::Counter(
        static_cast<double>(tower.renderer->turnCache()->hits() - hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RestingBlocksDrawn)
    ->ArgNames({"blocks", "turn"})
    ->Args({0, 0})
    ->ArgsProduct({{40}, {0, 12, 33}})
    ->Unit(benchmark::kMicrosecond);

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
    // With drawing this gives 3 x 2 x 2 = 12 runs, without it 3 x 2 x 1 = 6. RawStep gets a third
    // argument of 0 and does not read it.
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
