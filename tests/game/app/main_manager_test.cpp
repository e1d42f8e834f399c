/*
 * Checks what MainManager::CreateSelf builds and when player data reaches the disk. The first test
 * calls CreateSelf itself, so it can inspect the persistent scene before a scene is loaded, then
 * moves between scenes to see that the managers stay. The second goes through start() and compares
 * the store's file with memory after application events.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using MainManagerTest = GameRun;

// Keeps the order of the children, so comparing with a list checks order as well as names.
std::vector<std::string> childNames(const eng::SceneObject& o) {
    std::vector<std::string> names;
    for (auto* c : o.children()) names.push_back(c->name());
    return names;
}

TEST_F(MainManagerTest, StartUpMakesTheManagersInOrderBeforeTheFirstScene) {
    // Values other than 1 and 60, so the checks below pass only if CreateSelf sets both.
    engine().time().setTimeScale(0.5f);
    engine().time().setTargetFrameRate(30);
    MainManager::CreateSelf();

    ASSERT_EQ(engine().persistentScene().rootCount(), 1u);
    eng::SceneObject* root = engine().persistentScene().root(0);
    EXPECT_EQ(root->name(), "MainManager");
    EXPECT_EQ(childNames(*root),
              (std::vector<std::string>{"SceneNavigator", "AudioManager", "NativeManager"}));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
    EXPECT_EQ(engine().time().targetFrameRate(), 60);

    // The music manager came first and was initialised before the effect manager was added.
    eng::SceneObject* audio = root->find("AudioManager");
    const auto& comps = audio->components();
    // Finds a component by address; a lower index stands for an earlier addition, and -1 means it
    // is not on the object.
    auto indexOf = [&](auto* c) {
        for (std::size_t i = 0; i < comps.size(); i++)
            if (comps[i].get() == c) return static_cast<int>(i);
        return -1;
    };
    BGMManager* bgm = audio->getComponent<BGMManager>();
    SEManager* se = audio->getComponent<SEManager>();
    ASSERT_TRUE(bgm && se);
    EXPECT_LT(indexOf(bgm), indexOf(se));
    EXPECT_LT(indexOf(bgm->Source()), indexOf(se));
    EXPECT_EQ(audio->getComponents<eng::AudioListener>().size(), 1u);
    // One source for music and 30 for effects, as the two managers' own lists show below.
    EXPECT_EQ(audio->getComponents<eng::AudioSource>().size(), 31u);
    EXPECT_EQ(bgm->AudioSources().size(), 1u);
    EXPECT_TRUE(bgm->Source()->loop());
    EXPECT_EQ(se->AudioSources().size(), 30u);
    EXPECT_EQ(bgm->ClipCount(), 3u);
    EXPECT_EQ(se->ClipCount(), 12u);
    EXPECT_TRUE(se->HasClip("SE_Button"));
    EXPECT_TRUE(root->find("SceneNavigator")->getComponent<SceneNavigator>()->IsInitialized());

    // The navigator hears the first scene's load.
    std::vector<int> loaded;
    // Subscribed before the load, or its event would be missed. The later moves can add to
    // `loaded` too, so it is compared before them.
    SceneNavigator::Instance()->OnLoadedScene.subscribe([&](int no) { loaded.push_back(no); });
    ASSERT_EQ(engine().loadSceneNow("Title"), "");
    EXPECT_EQ(loaded, std::vector<int>{0});
    EXPECT_EQ(SceneNavigator::Instance()->BeforeSceneName(), "");
    EXPECT_EQ(SceneNavigator::Instance()->TitleCount(), 0);

    // The root and its children outlive every scene change; there is only ever one root.
    eng::Ref<eng::SceneObject> kept(root);
    moveTo("Game");
    moveTo("Title");
    EXPECT_TRUE(kept);
    EXPECT_EQ(engine().persistentScene().rootCount(), 1u);
    EXPECT_EQ(childNames(*kept),
              (std::vector<std::string>{"SceneNavigator", "AudioManager", "NativeManager"}));
    EXPECT_EQ(MainManager::Instance(), kept->getComponent<MainManager>());
}

TEST_F(MainManagerTest, PlayerDataIsWrittenOnGoingToTheBackgroundAndOnQuit) {
    start();
    struct Step {
        const char* what;
        void (*act)(eng::Engine&);
        bool written;
    };
    // The order matters: the first step leaves 11 on disk, the second must leave that 11 while
    // memory holds 12, and quitting writes 13.
    const Step steps[] = {
        {"to the background", [](eng::Engine& e) { e.broadcastAppPause(true); }, true},
        {"back again", [](eng::Engine& e) { e.broadcastAppPause(false); }, false},
        {"quit", [](eng::Engine& e) { e.broadcastAppQuit(); }, true},
    };
    int count = 10;
    for (const auto& s : steps) {
        UserData::PlayCount(++count);  // kept in memory until a save
        s.act(engine());
        // onDisk() reads the file into a new store, so a value still in memory cannot pass for a
        // saved one.
        EXPECT_EQ(onDisk().getInt(UserData::PLAY_COUNT_KEY, 0) == count, s.written) << s.what;
    }
}

}  // namespace
}  // namespace st::test
