#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/platform/screen_size.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/ui/sprite.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace eng::bench {
namespace {

// The first picture with a sprite of the big interface atlas: reading the atlas into a texture
// (from its PNG, or from the build's pack beside it), then drawing and reading the frame.
void FirstPictureOfTheInterfaceAtlas(benchmark::State& state) {
    const bool pack = state.range(0) != 0;
    test::TempDir dir;
    const std::filesystem::path from = std::filesystem::path(ST_BUILD_CONTENT_DIR) / "Atlas";
    std::filesystem::create_directories(dir / "Atlas");
    for (const char* ext : {".png", ".json", ".stpx"}) {
        if (!pack && std::string(ext) == ".stpx") continue;
        auto src = from / (std::string("Atlas_005") + ext),
             dst = dir / "Atlas" / (std::string("Atlas_005") + ext);
        std::filesystem::copy_file(src, dst);
        std::filesystem::last_write_time(dst, std::filesystem::last_write_time(src));  // packs match by time
    }
    eng::test::TestEngine engine;
    eng::Resources::of(engine).setRoots({dir.path()});
    setScreenSize(engine, {640, 1136});
    std::string error;
    auto renderer = RenderModule::headless(engine, error);
    engine.addModule(renderer);
    engine.createObject("Camera")->addComponent<Camera>();
    Sprite* sprite = engine.createObject("Sprite")->addComponent<Sprite>();
    FramePixels frame;
    for (auto _ : state) {
        state.PauseTiming();
        eng::Resources::of(engine).clear();
        sprite->atlas = eng::Resources::of(engine).load<Atlas>("Atlas/Atlas_005");
        if (!sprite->atlas) {
            state.SkipWithError("no interface atlas in the build");
            break;
        }
        sprite->spriteName = sprite->atlas->frameNames().front();
        state.ResumeTiming();
        renderer->readFrame(frame, error);
        engine.frame(1.0f / 60);  // the next read draws again
    }
}
BENCHMARK(FirstPictureOfTheInterfaceAtlas)->ArgName("pack")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace eng::bench
