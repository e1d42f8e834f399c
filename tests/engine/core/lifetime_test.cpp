/*
 * Exercises the order of hooks when objects are destroyed, scenes are replaced and engines shut
 * down, along with two rules on shared state: which class owns a registered name and which engine
 * is current. Components append lines to one static journal, and the tests compare it whole, so an
 * extra, missing or misplaced hook fails. Some components act from inside their hooks, creating
 * objects or asking for a scene load, while the engine is still walking its objects. Because the
 * journal and the lists of created objects are static, a fresh World clears them before it builds
 * its engine content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/assets/content.h"
#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_components.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

using test::Recorder;

/// A recorder whose created hook already carries its label.
struct Named : Recorder {
    // The label comes in through the constructor because the created hook runs while the component
    // is being added; setting it on the returned pointer would be too late for that journal line.
    explicit Named(std::string l) { label = std::move(l); }
};

/// In its destroyed hook: notes whether it and `other` are marked dying (or gone), then makes an
/// object at the root of the active scene and one under its own object.
struct Witness : Component {
    std::string label;
    // A Ref turns false once its object is gone, so the hook can tell a destroyed neighbour from a
    // dying one without touching freed memory.
    Ref<SceneObject> other;
    // Static, so the handles outlive the witnesses that fill the list and the test can still ask
    // afterwards what became of the objects.
    static std::vector<Ref<SceneObject>>& made() {
        static std::vector<Ref<SceneObject>> m;
        return m;
    }
    // Kept apart from made() because the fates differ: objects under a dying parent must go with
    // it in each of the cases, while those at the root may live on.
    static std::vector<Ref<SceneObject>>& kids() {
        static std::vector<Ref<SceneObject>> k;
        return k;
    }
    // The journal line is written before anything is created, so a witness's ".destroyed" entry
    // comes ahead of the "-made.created" entry it causes.
    void onDestroyed() override {
        std::string seen = object().isDestroyPending() ? " dying" : " live";
        seen += !other ? " other-gone" : other->isDestroyPending() ? " other-dying" : " other-live";
        Recorder::journal().push_back(label + ".destroyed" + seen);
        SceneObject* root = engine().createObject(label + "-made");
        root->addComponent<Named>(label + "-made");
        made().emplace_back(root);
        // The expected journals hold no line for this child: under a parent that is already dying,
        // its hooks do not run.
        SceneObject* kid = engine().createObject(label + "-kid", &object());
        kid->addComponent<Named>(label + "-kid");
        kids().emplace_back(kid);
    }
};

/// Calls loadSceneNow from its created hook or its first frame hook and notes what it saw.
struct LoadNow : Component {
    // Name of the scene to ask for. It is emptied on use, which makes the request a one-time one.
    std::string scene;
    bool inCreated = false;
    // Binding both fields lets a scene file set them, as Chain.json does with "scene" and
    // "inCreated".
    static void reflect(FieldBinder<LoadNow>& f) {
        f.field("scene", &LoadNow::scene).field("inCreated", &LoadNow::inCreated);
    }
    void onCreated() override {
        if (inCreated) load();
    }
    void onUpdate() override {
        if (!inCreated) load();
    }
    void load() {
        if (scene.empty()) return;
        // The name is taken out before the call, so later frame hooks find it empty and do not ask
        // again.
        std::string result = engine().loadSceneNow(std::exchange(scene, {}));
        // Reads its own object and the scene: freed memory if the load ran inside the walk.
        Recorder::journal().push_back(object().name() + " loadSceneNow -> '" + result + "' in " +
                                      engine().activeScene()->name());
    }
};

/// An engine on real content: scenes "First" and "Second" (a root with a recorder each) and
/// "Chain", whose first object asks for "Second" from its created hook.
struct World {
    // The static lists are emptied first, since they still hold entries from an earlier World. The
    // types are registered and the files written before the build list is read, and both must be
    // there before a test loads a scene.
    World() {
        Recorder::journal().clear();
        Witness::made().clear();
        Witness::kids().clear();
        test::registerTestTypes(ComponentRegistry::of(engine));
        ComponentRegistry::of(engine).add<LoadNow>("LoadNow");
        dir.write("build.json", R"({"kind": "build", "scenes": ["First", "Second", "Chain"]})");
        dir.write("Scenes/First.json", scene("first"));
        dir.write("Scenes/Second.json", scene("second"));
        dir.write("Scenes/Chain.json", R"({"kind": "scene", "objects": [
            {"name": "Loader", "components": [{"type": "LoadNow", "scene": "Second", "inCreated": true}]},
            {"name": "After", "components": [{"type": "Recorder", "label": "after"}]}]})");
        Resources::of(engine).setRoots({dir.path()});
        EXPECT_EQ(loadBuildList(engine), "");
        // Collects scene names in the order their loads finish. The handler keeps `this`, so a
        // World has to stay where it was constructed.
        engine.sceneLoaded().subscribe([this](Scene& s, LoadMode) { loaded.push_back(s.name()); });
    }
    // The label is pasted into the JSON as it is, so it must not hold quotes or backslashes.
    static std::string scene(const std::string& label) {
        return R"({"kind": "scene", "objects": [{"name": "Root", "components": [{"type": "Recorder", "label": ")" +
               label + R"("}]}]})";
    }
    void frame() { engine.frame(1.0f / 60.0f); }

    // Declared before the engine so that the folder is removed after the engine has ended; members
    // are destroyed in reverse order.
    test::TempDir dir;
    test::TestEngine engine;
    std::vector<std::string> loaded;
};

std::vector<std::string>& journal() { return Recorder::journal(); }

TEST(LifetimeTest, DestroyUnloadAndShutdownRunDestroyedHooksOnWholeDyingTrees) {
    enum class Path { Destroy, SingleLoad, Shutdown };
    struct Case {
        const char* name;
        Path path;
        std::vector<std::string> before;  // hooks ahead of the tree's
        std::vector<std::string> after;   // hooks after the tree's
        const char* madeLandIn;           // the scene the objects made by the hooks live in; "" gone
    };
    // A parent's hook runs before its child's, and the separate root "Peer" follows. Each is
    // trailed by the created hook of the root object it made, showing that new objects come alive
    // in the middle of the teardown.
    const std::vector<std::string> treeHooks = {"tree.destroyed dying other-dying", "tree-made.created",
                                                "leaf.destroyed dying other-dying", "leaf-made.created",
                                                "peer.destroyed dying other-dying", "peer-made.created"};
    // A plain destroy leaves First's own root alone, so nothing surrounds the tree's hooks. A
    // single load destroys that root first, as it was made first, and creates the new scene's
    // objects only after the last old hook. Shutdown also destroys what the hooks made, in the
    // order it was made.
    const Case cases[] = {
        {"destroy", Path::Destroy, {}, {}, "First"},
        {"single load", Path::SingleLoad, {"first.destroyed"}, {"second.created"}, "Second"},
        {"shutdown",
         Path::Shutdown,
         {"first.destroyed"},
         {"tree-made.destroyed", "leaf-made.destroyed", "peer-made.destroyed"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Engine& engine = world.engine;
        ASSERT_EQ(engine.loadSceneNow("First"), "");
        SceneObject* tree = engine.createObject("Tree");
        SceneObject* leaf = engine.createObject("Leaf", tree);
        SceneObject* peer = engine.createObject("Peer");
        // The label and neighbour are set after the component is added, which is early enough
        // because a Witness reads them only in its destroyed hook.
        auto witness = [](SceneObject* o, const char* label, SceneObject* other) {
            auto* w = o->addComponent<Witness>();
            w->label = label;
            w->other = other;
        };
        // The tree watches the peer, whose hook runs later, and the other two watch the tree,
        // whose hook has already run. All must read "other-dying": the whole batch is marked
        // before the first hook runs, and nothing is freed until the last one has.
        witness(tree, "tree", peer);
        witness(leaf, "leaf", tree);
        witness(peer, "peer", tree);
        // The raw pointers dangle once the objects are gone, so the checks after the switch go
        // through these handles.
        Ref<SceneObject> hTree(tree), hLeaf(leaf), hPeer(peer);
        world.frame();  // past the start and first frame hooks
        journal().clear();

        switch (c.path) {
            case Path::Destroy:
                tree->destroy();
                peer->destroy();
                // destroy() only marks the object, and the hooks run within this frame. Had the
                // first call run them at once, the tree would have noted its peer as live.
                world.frame();
                break;
            case Path::SingleLoad:
                ASSERT_TRUE(engine.loadScene("Second"));
                world.frame();
                break;
            case Path::Shutdown: engine.shutdown(); break;
        }

        std::vector<std::string> expected = c.before;
        expected.insert(expected.end(), treeHooks.begin(), treeHooks.end());
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(journal(), expected);
        EXPECT_FALSE(hTree || hLeaf || hPeer);
        ASSERT_EQ(Witness::made().size(), 3u);
        for (const auto& m : Witness::made()) {
            // An empty scene name marks the shutdown case, where the made objects must be gone.
            // After a single load they live in Second, although First was being torn down when
            // they were made.
            if (*c.madeLandIn) {
                ASSERT_TRUE(m);
                EXPECT_EQ(m->scene(), engine.activeScene());
                EXPECT_EQ(m->scene()->name(), c.madeLandIn);
                EXPECT_FALSE(m->isDestroyPending());
            } else {
                EXPECT_FALSE(m) << "made during shutdown, destroyed by it too";
            }
        }
        for (const auto& k : Witness::kids()) EXPECT_FALSE(k) << "made under a dying object, gone with it";
        if (c.path == Path::SingleLoad) {
            // The hooks made their root objects before Second's were created, yet these must not
            // take the first places in the new scene.
            EXPECT_EQ(engine.activeScene()->root(0)->name(), "Root") << "the scene's own roots come first";
        }
        if (c.path == Path::Shutdown) {
            // `auto` makes a copy here. A reference would be compared with itself and could not
            // show a hook that ran again.
            auto hooks = journal();
            engine.shutdown();
            EXPECT_EQ(journal(), hooks) << "destroyed hooks run once";
            // Creating an object after shutdown must still give one back instead of null.
            EXPECT_NE(engine.createObject("AfterShutdown"), nullptr);
        }
    }
}

TEST(LifetimeTest, LoadSceneNowFromAHookWaitsForTheEndOfTheFrame) {
    World world;
    Engine& engine = world.engine;
    // From a frame hook: the rest of the walk still runs over the old scene.
    ASSERT_EQ(engine.loadSceneNow("First"), "");
    // `inCreated` stays false, so the request comes from the first frame hook and setting the name
    // after adding the component is in time. The component follows the scene's recorder on Root,
    // which is why "first.update" precedes its entry.
    engine.find("Root")->addComponent<LoadNow>()->scene = "Second";
    engine.createObject("Later")->addComponent<Named>("later");
    journal().clear();
    {
        LogCapture log;
        world.frame();
        EXPECT_TRUE(log.contains(LogLevel::Warning,
                                 "Scene 'Second' is loaded at the end of the frame: loadSceneNow was called "
                                 "from a hook"));
    }
    // The empty result says that the request was accepted, not that the scene has changed: the
    // entry still names First. "later.update" shows the walk going on to the next object, and only
    // then are the old scene's objects destroyed and Second's created.
    EXPECT_EQ(journal(), (std::vector<std::string>{"first.start", "later.start", "first.update",
                                                   "Root loadSceneNow -> '' in First", "later.update",
                                                   "first.destroyed", "later.destroyed", "second.created"}));
    EXPECT_EQ(engine.activeScene()->name(), "Second");

    // From a created hook while a load runs: the load finishes first.
    journal().clear();
    // The earlier loads of First and Second are already in this list and would spoil the
    // comparison below.
    world.loaded.clear();
    {
        LogCapture quiet;
        ASSERT_EQ(engine.loadSceneNow("Chain"), "");
    }
    // The request for Second was made while Chain was loading, so Chain is still the active scene
    // when the call returns.
    EXPECT_EQ(engine.activeScene()->name(), "Chain");
    world.frame();
    // "after.start" and "after.update" show that Chain gets a full frame of its own before Second
    // replaces it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"second.destroyed", "Loader loadSceneNow -> '' in Chain",
                                                   "after.created", "after.start", "after.update",
                                                   "after.destroyed", "second.created"}));
    EXPECT_EQ(world.loaded, (std::vector<std::string>{"Chain", "Second"}));
    EXPECT_EQ(engine.activeScene()->name(), "Second");
}

TEST(ComponentRegistryTest, ASecondClassUnderATakenNameIsRefused) {
    // Has a field of its own, so a registration that was wrongly merged into Recorder's would show
    // up in the field count.
    struct Impostor : Component {
        int extra = 0;
        static void reflect(FieldBinder<Impostor>& f) { f.field("extra", &Impostor::extra); }
    };
    struct ImpostorSettings : SettingsAsset {};
    Engine engine;
    ComponentRegistry& registry = ComponentRegistry::of(engine);
    test::registerTestTypes(registry);
    const std::size_t fields = registry.find("Recorder")->fields.size();

    LogCapture log;
    // Components and settings share one set of names, so both calls are refused and the same error
    // is logged twice.
    registry.add<Impostor>("Recorder");
    registry.addSettings<ImpostorSettings>("Recorder");
    EXPECT_EQ(log.count(LogLevel::Error,
                        "Content type 'Recorder' is already registered to another class; the second "
                        "registration is ignored"),
              2);
    // Registering the same classes under their own names again must log nothing, so the two
    // earlier errors stay the only records.
    test::registerTestTypes(registry);
    EXPECT_EQ(log.records().size(), 2u) << "the same class again is no fault";

    const TypeInfo* byName = registry.find("Recorder");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->type, std::type_index(typeid(Recorder)));
    EXPECT_EQ(byName->fields.size(), fields) << "no field bound twice";
    // Lookup by type and by name must reach the same entry, and a refused class must not be
    // findable by its type either.
    EXPECT_EQ(registry.find(typeid(Recorder)), byName);
    EXPECT_EQ(registry.find(typeid(Impostor)), nullptr);
    EXPECT_EQ(registry.find(typeid(ImpostorSettings)), nullptr);
    EXPECT_NE(dynamic_cast<Recorder*>(byName->createComponent().get()), nullptr);
}

TEST(EngineCurrentTest, IsTheNewestLiveEngineWhateverOrderEnginesEnd) {
    struct Case {
        const char* name;
        std::vector<int> endOrder;
    };
    // With the middle one ended first, engine 2 stays current; ending 2 then makes 0 current, and
    // ending 0 brings back whatever was there before.
    const Case cases[] = {
        {"creation order", {0, 1, 2}},
        {"reverse order", {2, 1, 0}},
        {"middle first", {1, 2, 0}},
    };
    // The engine that was current before the test, possibly none. It must be current again once
    // all three have ended.
    Engine* const outside = Engine::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Engine>> engines;
        for (int i = 0; i < 3; i++) engines.push_back(std::make_unique<Engine>());
        EXPECT_EQ(Engine::current(), engines[2].get());
        for (int i : c.endOrder) {
            engines[i].reset();
            // The list is in creation order, so the last pointer that is not null is the newest
            // live engine; with none left, the outside one is expected.
            Engine* newest = outside;
            for (const auto& e : engines)
                if (e) newest = e.get();
            EXPECT_EQ(Engine::current(), newest) << "after engine " << i << " ended";
        }
    }
    EXPECT_EQ(Engine::current(), outside);
}

}  // namespace
}  // namespace eng
