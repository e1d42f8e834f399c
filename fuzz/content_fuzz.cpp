// libFuzzer target for content files, read as the game reads them: one file, under a content folder put
// in front of the source content (so prefab instances, settings and pictures it names resolve), loaded
// as a scene, a prefab, a settings asset, an atlas frame table and the build list, with every engine and
// game type registered. Nothing is activated and no frame runs. Whatever builds must also copy: a
// written-out tree builds again, as instantiate does with a live object.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/prefab.h"
#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/engine_setup.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_types.h"

namespace {

constexpr const char* kName = "FuzzInput";

// A PNG's first bytes, all the frame-table loader reads of its picture: 1024 x 1024.
constexpr unsigned char kPngHeader[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                          'I',  'H', 'D', 'R', 0,    0,    4,    0,    0, 0, 4, 0};

struct Setup {
    fuzz::ScratchDir scratch;
    eng::Engine engine;

    Setup() {
        fuzz::quietLog();
        eng::registerEngineContent(engine);
        st::registerGameTypes(eng::ComponentRegistry::of(engine));
        eng::Resources::of(engine).setRoots({scratch.path(), ST_SOURCE_CONTENT_DIR});
        scratch.write("Scenes/Fuzz.png",
                      std::string_view(reinterpret_cast<const char*>(kPngHeader), sizeof kPngHeader));
    }
};

// A tree that built must build again from what it writes, as a copy of a live object does.
void checkCopies(eng::Engine& engine, const eng::SceneObject& root) {
    eng::SaveContext save;
    nlohmann::json tree = eng::writeObjectTree(root, save);
    std::unique_ptr<eng::SceneObject> copy;
    std::string error = eng::buildObjectTree(engine, tree, {"copy", &save.externals}, copy);
    if (!error.empty()) std::fprintf(stderr, "copy failed: %s\n", error.c_str());
    fuzz::check(error.empty() && copy, "a built tree copies");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    eng::Engine& engine = setup.engine;
    eng::Resources& resources = eng::Resources::of(engine);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    setup.scratch.write(std::string("Scenes/") + kName + ".json", text);
    setup.scratch.write("build.json", text);
    const std::string path = std::string("Scenes/") + kName;

    {
        eng::Scene scene(kName, -1);
        std::string error = eng::loadSceneContent(engine, scene);
        if (error.empty())
            for (std::size_t i = 0; i < scene.rootCount(); ++i) checkCopies(engine, *scene.root(i));
        else
            fuzz::check(scene.rootCount() == 0, "a scene that fails holds nothing");
    }
    resources.clear();

    std::string error;
    if (auto prefab = resources.tryLoad<eng::Prefab>(path, error)) {
        checkCopies(engine, prefab->prototype());
    } else {
        fuzz::check(!error.empty(), "a prefab that fails says why");
    }
    resources.clear();

    error.clear();
    if (!resources.tryLoad<eng::SettingsAsset>(path, error)) fuzz::check(!error.empty(), "settings say why");
    resources.clear();

    error.clear();
    if (auto atlas = resources.tryLoad<eng::Atlas>(path, error)) {
        for (const std::string& name : atlas->frameNames()) {
            const eng::AtlasFrame* frame = atlas->frame(name);
            fuzz::check(frame && frame->x >= 0 && frame->y >= 0 && frame->width > 0 && frame->height > 0 &&
                            frame->page >= 0 && frame->page < static_cast<int>(atlas->pages().size()) &&
                            frame->x + frame->width <= atlas->page(frame->page).width &&
                            frame->y + frame->height <= atlas->page(frame->page).height,
                        "every frame lies inside its picture");
        }
    } else {
        fuzz::check(!error.empty(), "an atlas that fails says why");
    }
    resources.clear();

    (void)eng::loadBuildList(engine);
    return 0;
}
