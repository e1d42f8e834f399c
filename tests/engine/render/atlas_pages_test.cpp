#include "engine/render/atlas_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/assets/atlas.h"
#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/platform/screen_size.h"
#include "engine/render/render_module.h"
#include "engine/ui/sprite.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

using test::Rgba;

constexpr Rgba kPageZeroRed{255, 0, 0, 255};
constexpr Rgba kPageOneBlue{0, 0, 255, 255};

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "Atlas/Paged": page 0 (red, "red") shown by scene One, page 1 (blue, "blue") by scene Two.
// Scene One draws "red" over the whole 100 x 100 screen; Two draws "blue".
struct PagedScenes {
    PagedScenes() {
        test::writePng(dir / "Atlas/Paged.png", 8, 8, [](int, int) { return kPageZeroRed; });
        test::writePng(dir / "Atlas/Paged_p1.png", 8, 8, [](int, int) { return kPageOneBlue; });
        dir.write("Atlas/Paged.json", R"({"kind": "atlas", "pages": [
            {"image": "Paged.png", "scenes": ["One"]}, {"image": "Paged_p1.png", "scenes": ["Two"]}],
            "frames": [{"name": "red", "rect": [0, 0, 8, 8], "page": 0},
                       {"name": "blue", "rect": [0, 0, 8, 8], "page": 1}]})");
        dir.write("build.json", R"({"kind": "build", "scenes": ["One", "Two"]})");
        for (const auto& [scene, frame] : {std::pair{"One", "red"}, std::pair{"Two", "blue"}})
            dir.write(std::string("Scenes/") + scene + ".json", std::string(R"({"kind": "scene", "objects": [
                {"name": "Camera", "components": [{"type": "Camera", "size": 50}]},
                {"name": "Picture", "components": [{"type": "Sprite", "atlas": "Atlas/Paged",
                  "spriteName": ")") + frame + R"(", "width": 100, "height": 100}]}]})");
        Resources::of(engine).setRoots({dir.path()});
        setScreenSize(engine, {100, 100});
        std::string error;
        renderer = RenderModule::headless(engine, error);
        EXPECT_TRUE(renderer) << error;
        engine.addModule(renderer);
        EXPECT_EQ(loadBuildList(engine), "");
    }
    PagedScenes(const PagedScenes&) = delete;
    PagedScenes& operator=(const PagedScenes&) = delete;

    Rgba draw() {
        renderer->requestPicture();
        engine.frame(1.0f / 60);
        FramePixels frame;
        std::string error;
        EXPECT_TRUE(renderer->readFrame(frame, error)) << error;
        return frame.width > 0 ? frame.at(50, 50) : Rgba{};
    }
    bool held(int page) { return atlas()->page(page).renderData != nullptr; }
    std::shared_ptr<Atlas> atlas() { return Resources::of(engine).load<Atlas>("Atlas/Paged"); }

    test::TempDir dir;
    test::TestEngine engine;
    std::shared_ptr<RenderModule> renderer;
};

class AtlasPagesTest : public ::testing::Test, protected PagedScenes {};

TEST_F(AtlasPagesTest, AScenesPagesAreReadWithItsFirstPictureAMissIsCountedAndTheRestLetGo) {
    ASSERT_EQ(engine.loadSceneNow("One"), "");
    engine.frame(1.0f / 60);
    EXPECT_FALSE(held(0)) << "a headless run that draws nothing reads nothing";

    EXPECT_EQ(draw(), kPageZeroRed);
    EXPECT_TRUE(held(0));
    EXPECT_FALSE(held(1)) << "scene One does not show page 1";
    EXPECT_EQ(renderer->pageMisses(), 0);
    EXPECT_EQ(AtlasPages::residentBytes(engine), 8 * 8 * 4);
    // A browser's first download is what was read: the page read, not the atlas's other pages.
    const auto read = contentFilesRead();
    auto noted = [&](const char* name) {
        return std::find(read.begin(), read.end(), dir / name) != read.end();
    };
    EXPECT_TRUE(noted("Atlas/Paged.png"));
    EXPECT_FALSE(noted("Atlas/Paged_p1.png"));

    // A picture the build did not list for the scene: read on the spot, counted, logged once.
    LogCapture log;
    engine.findFirst<Sprite>()->spriteName = "blue";
    EXPECT_EQ(draw(), kPageOneBlue);
    EXPECT_EQ(draw(), kPageOneBlue);
    EXPECT_EQ(renderer->pageMisses(), 1);
    EXPECT_TRUE(held(1));
    EXPECT_EQ(log.count(LogLevel::Debug, "page 1 of 'Atlas/Paged' (Paged_p1.png) was not read"), 1);

    // After the switch to Two, page 0 is used by no scene on screen.
    ASSERT_EQ(engine.loadSceneNow("Two"), "");
    EXPECT_EQ(draw(), kPageOneBlue);
    EXPECT_FALSE(held(0));
    EXPECT_TRUE(held(1));
    EXPECT_EQ(renderer->pageMisses(), 1);

    // And back: page 0 is read again with One's first picture, page 1 let go.
    ASSERT_EQ(engine.loadSceneNow("One"), "");
    EXPECT_EQ(draw(), kPageZeroRed);
    EXPECT_TRUE(held(0));
    EXPECT_FALSE(held(1));
    EXPECT_EQ(renderer->pageMisses(), 1);
}

TEST_F(AtlasPagesTest, PagesReadFromTheirPacksShowTheSamePixels) {
    ASSERT_EQ(test::runProcess(ST_PIXEL_PACK, {(dir / "Atlas").string()}).exitCode, 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "Atlas/Paged_p1.stpx"));
    for (const auto& [scene, colour] : {std::pair{"One", kPageZeroRed}, std::pair{"Two", kPageOneBlue}}) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(engine.loadSceneNow(scene), "");
        EXPECT_EQ(draw(), colour);
    }
    EXPECT_EQ(renderer->pageMisses(), 0);
}

// A damaged page is named, never a crash: a missing image refuses the atlas; a PNG whose body is
// broken is reported once as it is read and draws nothing; a broken pack falls back to the PNG.
TEST(AtlasPages, AMissingOrCorruptPageNamesItsFile) {
    struct Case {
        const char* what;
        std::function<void(const test::TempDir&)> damage;
        LogLevel level;
        std::string message;  // in the load error, or in the log
        bool loads;
        bool blue;  // the page still shows
    } cases[] = {
        {"missing", [](const test::TempDir& d) { std::filesystem::remove(d / "Atlas/Paged_p1.png"); },
         LogLevel::Error, "Paged_p1.png' is missing or not a PNG", false, false},
        // A table that gives its pages' sizes loads before a browser has fetched every page; a page
        // still missing when its scene is drawn is named as it is read.
        {"missing, its size given",
         [](const test::TempDir& d) {
             d.write("Atlas/Paged.json", R"({"kind": "atlas", "pages": [
                 {"image": "Paged.png", "size": [8, 8], "scenes": ["One"]},
                 {"image": "Paged_p1.png", "size": [8, 8], "scenes": ["Two"]}],
                 "frames": [{"name": "red", "rect": [0, 0, 8, 8], "page": 0},
                            {"name": "blue", "rect": [0, 0, 8, 8], "page": 1}]})");
             std::filesystem::remove(d / "Atlas/Paged_p1.png");
         },
         LogLevel::Error, "cannot read the image '", true, false},
        {"cut short",
         [](const test::TempDir& d) {
             std::string bytes = readBytes(d / "Atlas/Paged_p1.png");
             d.write("Atlas/Paged_p1.png", bytes.substr(0, 40));
         },
         LogLevel::Error, "cannot read the image '", true, false},
        {"pack damaged",
         [](const test::TempDir& d) {
             ASSERT_EQ(test::runProcess(ST_PIXEL_PACK, {(d / "Atlas").string()}).exitCode, 0);
             std::string bytes = readBytes(d / "Atlas/Paged_p1.stpx");
             d.write("Atlas/Paged_p1.stpx", bytes.substr(0, bytes.size() - 8));  // its header whole
         },
         LogLevel::Warning, "Paged_p1.stpx' could not be unpacked; reading the PNG", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagedScenes fresh;  // each case damages its own copy
        c.damage(fresh.dir);
        LogCapture log;
        std::string error;
        auto atlas = Resources::of(fresh.engine).tryLoad<Atlas>("Atlas/Paged", error);
        if (!c.loads) {
            EXPECT_FALSE(atlas);
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            const std::string refused = fresh.engine.loadSceneNow("Two");
            EXPECT_NE(refused.find("Paged_p1.png"), std::string::npos)
                << "the scene's load names the file: " << refused;
            continue;
        }
        ASSERT_TRUE(atlas) << error;
        ASSERT_EQ(fresh.engine.loadSceneNow("Two"), "");
        EXPECT_EQ(fresh.draw() == kPageOneBlue, c.blue);
        EXPECT_EQ(fresh.draw() == kPageOneBlue, c.blue);
        std::string said;
        for (const auto& r : log.records()) said += r.message + "\n";
        EXPECT_EQ(log.count(c.level, c.message), 1) << "named once in:\n" << said;
        if (c.level == LogLevel::Error) {
            EXPECT_EQ(log.count(LogLevel::Error, "Paged_p1.png"), 1) << "the file is named";
        }
    }
}

}  // namespace
}  // namespace eng
