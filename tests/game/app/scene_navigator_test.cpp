#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/atlas.h"
#include "engine/core/log.h"
#include "engine/render/atlas_pages.h"
#include "engine/render/gpu_texture.h"
#include "engine/render/render_module.h"
#include "engine/render/texture.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using SceneNavigatorTest = GameRun;

TEST_F(SceneNavigatorTest, ARouteOfScenesCountsTitleLeavesAndSavesBeforeEachChange) {
    start();
    SceneNavigator* nav = SceneNavigator::Instance();
    ASSERT_NE(nav, nullptr);
    struct Step {
        const char* to;
        const char* before;
        int titleCount;
        int sceneNo;
    };
    const Step route[] = {
        {"Gacha", "Title", 1, 4},           {"Title", "Gacha", 1, 0},  {"Game", "Title", 2, 1},
        {"Result", "Game", 2, 2},           {"Title", "Result", 2, 0}, {"Collection", "Title", 3, 3},
        {"ModeSelect", "Collection", 3, 5},
    };
    std::vector<int> loaded;
    nav->OnLoadedScene.subscribe([&](int no) { loaded.push_back(no); });
    int count = 0;
    for (const auto& s : route) {
        std::string from = nav->CurrentSceneName();
        UserData::PlayCount(++count);  // not flushed by itself
        engine().time().setTimeScale(0);
        nav->MoveScene(s.to);
        // Written out, and time running again, while the old scene is still on.
        EXPECT_EQ(onDisk().getInt(UserData::PLAY_COUNT_KEY, -1), count) << s.to;
        EXPECT_EQ(engine().time().timeScale(), 1.0f) << s.to;
        EXPECT_EQ(nav->CurrentSceneName(), from);
        frames(1);
        EXPECT_EQ(nav->CurrentSceneName(), s.to);
        EXPECT_EQ(nav->CurrentSceneNo(), s.sceneNo);
        EXPECT_EQ(nav->BeforeSceneName(), s.before) << s.to;
        EXPECT_EQ(nav->TitleCount(), s.titleCount) << s.to;
        EXPECT_EQ(loaded.back(), s.sceneNo);
    }
    EXPECT_EQ(loaded.size(), std::size(route));
}

// A headless renderer that draws every frame, as a window would.
std::shared_ptr<eng::RenderModule> drawnEveryFrame(eng::Engine& engine) {
    std::string error;
    auto renderer = eng::RenderModule::headless(engine, error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return nullptr;
    renderer->setDrawEveryFrame(true);
    engine.addModule(renderer);
    return renderer;
}

// Leaving a scene drops cached content nothing holds, but not atlases and clips: going back and forth between
// scenes, drawn every frame, reads each atlas and each clip once. Each scene's pages are read as it comes and
// let go after it; a page the scene before also showed stays, and no frame is drawn from a page not read.
TEST_F(SceneNavigatorTest, ARouteThereAndBackReadsEachAtlasAndClipOnceAndEachScenesPagesWithIt) {
    auto renderer = drawnEveryFrame(engine());
    ASSERT_TRUE(renderer);
    start();
    frames(2);
    const long picturesBefore = eng::GpuTexture::readCount();
    const char* route[] = {"Collection", "Title", "Gacha",      "Title", "Game",
                           "Result",     "Title", "Collection", "Title"};
    for (const char* to : route) {
        SceneNavigator::Instance()->MoveScene(to);
        frames(3);
        ASSERT_EQ(SceneNavigator::Instance()->CurrentSceneName(), to);
    }
    int atlases = 0, clips = 0;
    for (const auto& [path, read] : eng::Resources::of(engine()).reads()) {
        if (path.starts_with("Atlas/") || path.starts_with("Audio/")) {
            EXPECT_EQ(read.count, 1) << path << " was read again";
            (path.starts_with("Atlas/") ? atlases : clips)++;
        }
    }
    EXPECT_GE(atlases, 4);
    EXPECT_GE(clips, 10);
    EXPECT_EQ(renderer->pageMisses(), 0);
    // At most the pages each scene lists that the one before it did not, and the standalone pictures once.
    long expected = static_cast<long>(eng::Resources::of(engine()).cached<eng::Texture>().size());
    const char* from = "Title";
    for (const char* to : route) {
        for (const auto& atlas : eng::Resources::of(engine()).cached<eng::Atlas>())
            for (const auto& page : atlas->pages()) expected += page.shownIn(to) && !page.shownIn(from);
        from = to;
    }
    EXPECT_LE(eng::GpuTexture::readCount() - picturesBefore, expected);
    EXPECT_GT(eng::GpuTexture::readCount() - picturesBefore, 0);
}

// The build's page map covers what each scene draws in its first seconds, pictures chosen at run time
// included (blocks by skin, the character, localised forms, the machine's frames).
TEST_F(SceneNavigatorTest, EveryScenesPicturesComeFromPagesReadWithIt) {
    auto renderer = drawnEveryFrame(engine());
    ASSERT_TRUE(renderer);
    start();
    for (const char* scene :
         {"ModeSelect", "Game", "Result", "Collection", "Gacha", "Basics", "Sequences", "Title"}) {
        SCOPED_TRACE(scene);
        SceneNavigator::Instance()->MoveScene(scene);
        frames(100);
        ASSERT_EQ(SceneNavigator::Instance()->CurrentSceneName(), scene);
        EXPECT_EQ(renderer->pageMisses(), 0);
        EXPECT_GT(renderer->lastDrawStats().drawn, 0);
    }
}

TEST_F(SceneNavigatorTest, TheDemoScenesGoBackToTheTitleThroughTheNavigator) {
    for (const char* demo : {"Basics", "Sequences"}) {
        SCOPED_TRACE(demo);
        start();
        moveTo(demo);
        SceneNavigator* nav = SceneNavigator::Instance();
        ASSERT_EQ(nav->CurrentSceneName(), demo);
        UserData::PlayCount(41);  // not flushed by itself
        click("Canvas/Back");
        frames(1);
        EXPECT_EQ(nav->CurrentSceneName(), "Title");
        EXPECT_EQ(nav->BeforeSceneName(), demo);
        EXPECT_EQ(onDisk().getInt(UserData::PLAY_COUNT_KEY, -1), 41) << "saved on the way out";
    }
}

TEST_F(SceneNavigatorTest, AnUnknownSceneIsRefusedAndTheCurrentOneStays) {
    start();
    moveTo("Result");
    eng::LogCapture log;
    moveTo("Nowhere");
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Scene 'Nowhere' couldn't be loaded"));
    SceneNavigator* nav = SceneNavigator::Instance();
    EXPECT_EQ(nav->CurrentSceneName(), "Result");
    EXPECT_EQ(nav->BeforeSceneName(), "Result");
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "UserData: the player data was saved"));
}

TEST_F(SceneNavigatorTest, AnAddedSceneIsAnnouncedWithoutSavingOrBookkeeping) {
    start();
    moveTo("Game");
    frames(1);  // the play sets itself up, and writes its choices, in its first frame
    SceneNavigator* nav = SceneNavigator::Instance();
    std::vector<int> loaded;
    nav->OnLoadedScene.subscribe([&](int no) { loaded.push_back(no); });
    UserData::PlayCount(77);
    nav->AddScene("Result");
    frames(1);
    EXPECT_EQ(loaded, std::vector<int>{2});
    EXPECT_EQ(engine().loadedScenes().size(), 2u);
    EXPECT_EQ(nav->CurrentSceneName(), "Game");
    EXPECT_EQ(nav->BeforeSceneName(), "Title");
    EXPECT_EQ(nav->TitleCount(), 1);
    EXPECT_NE(onDisk().getInt(UserData::PLAY_COUNT_KEY, -1), 77);
}

}  // namespace
}  // namespace st::test
