/*
 * Exercises scene loading through a real engine and scene files written to a temporary folder. The
 * fixture lists three scenes in a build list, gives each one a Recorder with its own label, and
 * notes the build index of each scene the engine reports as loaded. The tests then ask for loads
 * and step frames, because a queued load takes effect at the end of a frame. The outcome is read
 * from the active scene, the list of indices and the journal of Recorder hooks.
 */
#include <gtest/gtest.h>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_components.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

using test::Recorder;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is reached through a static call and outlives a test, so entries from an
        // earlier test must be cleared here.
        Recorder::journal().clear();
        // The scene files name their component type as text, so the types have to be registered
        // before a scene is loaded.
        test::registerTestTypes(eng::ComponentRegistry::of(engine));
        dir.write("build.json", R"({"kind": "build", "scenes": ["First", "Second", "Extra"]})");
        dir.write("Scenes/First.json", scene("first"));
        dir.write("Scenes/Second.json", scene("second"));
        dir.write("Scenes/Extra.json", scene("extra"));
        eng::Resources::of(engine).setRoots({dir.path()});
        ASSERT_EQ(loadBuildList(engine), "");
        // Indices follow the order in build.json: First is 0, Second is 1 and Extra is 2.
        engine.sceneLoaded().subscribe([this](Scene& s, LoadMode) { loaded.push_back(s.buildIndex()); });
    }
    static std::string scene(const std::string& label) {
        return R"({"kind": "scene", "objects": [{"name": "Root", "components": [{"type": "Recorder", "label": ")" +
               label + R"("}]}]})";
    }
    void frame() { engine.frame(1.0f / 60.0f); }

    test::TempDir dir;
    eng::test::TestEngine engine;
    std::vector<int> loaded;
};

TEST_F(SceneTest, SingleLoadSwitchesAfterTheFrameAndKeepsPersistentObjects) {
    // An empty string means success; otherwise the returned text is the error.
    ASSERT_EQ(engine.loadSceneNow("First"), "");
    SceneObject* keeper = engine.createObject("Keeper");
    auto* k = keeper->addComponent<Recorder>();
    k->label = "keeper";
    engine.markPersistent(*keeper);
    frame();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<SceneObject> firstRoot(engine.find("Root"));
    ASSERT_TRUE(firstRoot);

    struct Mover : Component {
        void onUpdate() override {
            // The flag limits this to one request, made during the first update.
            if (!asked) engine().loadScene("Second");
            asked = true;
            seen() = engine().activeScene()->name();
        }
        // A local class can't have static data members, so the string lives in a static function.
        // It also outlives the component, which is destroyed with the first scene.
        static std::string& seen() {
            static std::string s;
            return s;
        }
        bool asked = false;
    };
    firstRoot->addComponent<Mover>();
    // Drops what the first load recorded, so the later comparison sees the hooks of the switch
    // alone.
    Recorder::journal().clear();
    frame();
    EXPECT_EQ(Mover::seen(), "First") << "the request does not switch inside the frame";
    EXPECT_FALSE(firstRoot) << "the old scene's objects went at the end of the frame";
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    EXPECT_EQ(engine.activeScene()->buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    // The old scene's hooks finish before the new one's begin.
    EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"first.destroyed", "second.created"}));
    EXPECT_EQ(engine.find("Keeper"), keeper);
    // One update came from the frame before the switch and one from the frame that made it.
    EXPECT_EQ(k->updates, 2) << "the persistent component kept running and kept its state";
    frame();
    EXPECT_EQ(k->updates, 3);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
    ASSERT_EQ(engine.loadSceneNow("First"), "");
    ASSERT_TRUE(engine.loadScene("Extra", LoadMode::Additive));
    frame();
    ASSERT_EQ(engine.loadedScenes().size(), 2u);
    EXPECT_EQ(engine.activeScene()->name(), "First");
    EXPECT_EQ(loaded, (std::vector<int>{0, 2}));
    EXPECT_EQ(engine.findFirst<Recorder>()->label, "first");
    // Without a mode the load is a single one, so both First and Extra have to go.
    engine.loadScene("Second");
    frame();
    ASSERT_EQ(engine.loadedScenes().size(), 1u) << "a single load replaces every loaded scene";
}

// A browser still fetching the content holds queued loads back; the current scene goes on meanwhile,
// and the loads run, in order, at the end of the first frame the gate opens.
TEST_F(SceneTest, QueuedLoadsWaitWhileTheGateIsClosed) {
    ASSERT_EQ(engine.loadSceneNow("First"), "");
    bool open = false;
    int asked = 0;
    // The gate captures both locals by reference, so the test can open it later by setting the
    // flag.
    engine.setLoadGate([&] {
        asked++;
        return open;
    });
    frame();
    EXPECT_EQ(asked, 0) << "asked only when a load is queued";
    ASSERT_TRUE(engine.loadScene("Second"));
    ASSERT_TRUE(engine.loadScene("Extra", LoadMode::Additive));
    for (int i = 0; i < 3; i++) frame();
    // Two loads are queued, yet three frames ask three times: a closed gate is asked once per
    // frame, not once per load.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(engine.activeScene()->name(), "First");
    EXPECT_EQ(engine.findFirst<Recorder>()->label, "first");
    EXPECT_EQ(loaded, (std::vector<int>{0}));
    open = true;
    frame();
    EXPECT_EQ(loaded, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(engine.activeScene()->name(), "Second");
    // Second replaced First, then Extra was added beside it. In the opposite order the single load
    // would have removed Extra.
    EXPECT_EQ(engine.loadedScenes().size(), 2u);
}

// There are two points of refusal. An unknown name fails at the call itself, while a broken file
// is accepted into the queue and fails at the end of the frame.
TEST_F(SceneTest, BadLoadsAreRefusedAndTheCurrentSceneStays) {
    ASSERT_EQ(engine.loadSceneNow("First"), "");
    LogCapture log;
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "'Nowhere' couldn't be loaded because it is not in the build"));

    dir.write("Scenes/Second.json", "{ not json");
    ASSERT_TRUE(engine.loadScene("Second"));
    frame();
    EXPECT_TRUE(log.contains(LogLevel::Error, "Scenes/Second.json: malformed JSON"));
    EXPECT_EQ(engine.activeScene()->name(), "First");
    EXPECT_NE(engine.find("Root"), nullptr);
}

}  // namespace
}  // namespace eng
