/*
 * Exercises the loading of scenes, prefabs, settings and atlases from JSON files written to a
 * temporary folder. The fixture points the engine's resources at that folder; a test writes its
 * files, loads them by path without the extension, and checks either the objects that result or
 * the error text. Errors are matched by substring, so they must name the file, object and field
 * but may say more. The tables of cases pair one faulty input with the message it should give, and
 * some add inputs right at a limit that must load.
 */
#include "engine/assets/content.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/atlas.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_components.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

using test::Recorder;

// Gives each test its own folder and engine, so files, cached assets and registered types don't
// carry over from one test to another.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes(eng::ComponentRegistry::of(engine));
        eng::Resources::of(engine).setRoots({dir.path()});
    }
    /// Builds a one-scene file and returns the load error ("" when it loads).
    std::string loadScene(const std::string& objects) {
        // Both files are rewritten on each call, so one test can load many scenes in turn through
        // the same engine.
        dir.write("build.json", R"({"kind": "build", "scenes": ["Broken"]})");
        dir.write("Scenes/Broken.json", R"({"kind": "scene", "objects": )" + objects + "}");
        EXPECT_EQ(loadBuildList(engine), "");
        LogCapture quiet;
        return engine.loadSceneNow("Broken");
    }

    // The folder is declared before the engine so that it's destroyed after it: members go in
    // reverse order, and the files outlive the engine that reads them.
    test::TempDir dir;
    eng::test::TestEngine engine;
};

TEST_F(ContentTest, EveryFaultNamesFileObjectAndField) {
    struct Case {
        const char* objects;
        const char* expected;
    };
    // Misspellings such as "lable", "Recoder" and "positon" are the faults under test and must
    // stay. Item numbers count from 0, so the "x" in [1, "x"] is item 1. An id used twice is
    // reported at the second object that has it, here 'B'.
    const Case cases[] = {
        {R"([{"name": "Root", "children": [{"name": "A", "components": [{"type": "Recorder", "other": {"ref": "nope"}}]}]}])",
         "Scenes/Broken.json: object 'Root/A': Recorder: field 'other': no object with id 'nope'"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "label": 5}]}])",
         "object 'A': Recorder: field 'label': expected a string, got a whole number"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "numbers": [1, "x"]}]}])",
         "object 'A': Recorder: field 'numbers': item 1: expected a whole number, got a string"},
        {R"([{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}])",
         "object 'A': Recorder: field 'lable': Recorder has no such field"},
        {R"([{"name": "A", "components": [{"type": "Recoder"}]}])",
         "object 'A': unknown component type 'Recoder'"},
        {R"([{"id": "x", "name": "B"}, {"name": "A", "components": [{"type": "Recorder", "peer": {"ref": "x"}}]}])",
         "object 'A': Recorder: field 'peer': object 'B' has no component of the required type"},
        {R"([{"id": "x", "name": "A"}, {"id": "x", "name": "B"}])",
         "object 'B': key 'id': the id 'x' is used twice"},
        {R"([{"name": "A", "positon": [1, 2]}])", "object 'A': unknown key 'positon'"},
        {R"([{"name": "A", "position": [1]}])", "object 'A': key 'position': expected [x, y] or [x, y, z]"},
        {R"([{"name": "A", "children": [{"prefab": "Prefab/Missing"}]}])",
         "object 'A': resource 'Prefab/Missing' not found under the content folders"},
        {R"([{"name": "A", "children": [{"prefab": "../outside"}]}])",
         "resource path '../outside' is not valid"},
        {R"([{"name": "A"}, ])", "Scenes/Broken.json: malformed JSON"},
    };
    for (const auto& c : cases) {
        std::string err = loadScene(c.objects);
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
        EXPECT_EQ(engine.find("A"), nullptr) << "a scene that fails to load leaves nothing behind";
    }
}

// `depth` objects named A, each the only child of the one before, ending in `leaf`.
std::string nestedObjects(int depth, const std::string& leaf = R"({"name": "A"})") {
    // The leaf counts as one level, so depth - 1 wrappers are written: a depth of 2 gives one A
    // whose children list holds the leaf. The second loop closes exactly what the first one
    // opened.
    std::string text;
    for (int i = 1; i < depth; i++) text += R"({"name": "A", "children": [)";
    text += leaf;
    for (int i = 1; i < depth; i++) text += "]}";
    return text;
}

TEST_F(ContentTest, DeeplyNestedContentIsRefusedWithTheFileNamed) {
    // 200 levels are within the limit of 256 objects, so this prefab is only too deep when
    // something is nested above it.
    dir.write("Prefab/Deep.json", R"({"kind": "prefab", "object": )" + nestedObjects(200) + "}");
    std::string deepValue = std::string(30000, '[') + std::string(30000, ']');
    struct Case {
        const char* name;
        std::string objects;
        const char* expected;  // "" when it loads
    };
    // Two limits are at work, 1024 for JSON values and 256 for objects. An object level costs two
    // value levels, its braces and its children list, so 257 objects are about 514 values deep and
    // reach only the object limit, while 30,000 objects break the value limit first. In the prefab
    // case 99 outer objects and the prefab's 200 make 299, though neither file is too deep alone.
    const Case cases[] = {
        {"30,000 objects deep", "[" + nestedObjects(30000) + "]",
         "Scenes/Broken.json: values nest more than 1024 deep"},
        {"257 objects deep", "[" + nestedObjects(257) + "]",
         "Scenes/Broken.json: object 'A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A"},
        {"a prefab chain deeper than one file may be",
         "[" + nestedObjects(100, R"({"prefab": "Prefab/Deep"})") + "]", "Prefab/Deep.json: object 'A/A/A"},
        {"a field value 30,000 lists deep",
         R"([{"name": "A", "components": [{"type": "Recorder", "numbers": )" + deepValue + "}]}]",
         "Scenes/Broken.json: values nest more than 1024 deep"},
        {"256 objects deep", "[" + nestedObjects(256) + "]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err = loadScene(c.objects);
        if (!*c.expected) {
            EXPECT_EQ(err, "");
            EXPECT_NE(engine.find("A"), nullptr);
            continue;
        }
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err.substr(0, 400);
        // An error that isn't about values must be about objects, which keeps the two limits from
        // being mistaken for each other in cases that match only a path.
        if (err.find("values nest") == std::string::npos) {
            EXPECT_NE(err.find("objects nest more than 256 deep"), std::string::npos) << err;
        }
        EXPECT_EQ(engine.find("A"), nullptr);
    }
    // Loaded after the failing scene, which also shows that the refusal there did not spoil the
    // prefab itself.
    EXPECT_TRUE(eng::Resources::of(engine).load<Prefab>("Prefab/Deep")) << "the prefab alone is not too deep";
}

TEST_F(ContentTest, ReferencesResolveForwardAndAcrossTrees) {
    // A refers to "b" before B appears in the file, so references can only be resolved once the
    // objects have been read. The same id fills two kinds of field: "peer" gets B's Recorder,
    // "other" gets the object itself.
    ASSERT_EQ(loadScene(R"([
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "peer": {"ref": "b"}, "other": {"ref": "b"},
                                       "numbers": [3, 1, 2]}]},
        {"id": "b", "name": "B", "position": [5, 6], "components": [{"type": "Recorder", "label": "b"}]}])"),
              "");
    auto* a = engine.find("A")->getComponent<Recorder>();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->peer);
    EXPECT_EQ(a->peer->label, "b");
    EXPECT_EQ(a->other.get(), engine.find("B"));
    EXPECT_EQ(a->numbers, (std::vector<int>{3, 1, 2}));
    // A position of two numbers leaves z at 0.
    EXPECT_EQ(engine.find("B")->localPosition(), Vec3(5, 6, 0));
}

TEST_F(ContentTest, PrefabCopiesAreIndependentAndWiredInside) {
    // The root refers to its own child by id, so a copy that kept the template's reference would
    // point at the wrong Kid.
    dir.write("Prefab/Pair.json", R"({"kind": "prefab", "object": {
        "name": "Pair", "active": false,
        "components": [{"type": "Recorder", "label": "pair", "other": {"ref": "kid"}}],
        "children": [{"id": "kid", "name": "Kid", "position": [0, 70]}]}})");
    ASSERT_EQ(loadScene(R"([{"name": "Holder"}])"), "");
    auto prefab = eng::Resources::of(engine).load<Prefab>("Prefab/Pair");
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(prefab->rootHas<Recorder>());
    // Compares the handles, not the contents: a second load must give the very same asset.
    EXPECT_EQ(eng::Resources::of(engine).load<Prefab>("Prefab/Pair"), prefab) << "assets are cached";

    SceneObject* holder = engine.find("Holder");
    SceneObject* one = instantiate(engine, prefab, holder);
    SceneObject* two = instantiate(engine, prefab, holder);
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(one->activeSelf()) << "a copy keeps the template's active flag";
    auto* r1 = one->getComponent<Recorder>();
    auto* r2 = two->getComponent<Recorder>();
    // Each copy must point at the Kid below itself, not at its sibling's or the template's.
    EXPECT_EQ(r1->other.get(), one->find("Kid"));
    EXPECT_EQ(r2->other.get(), two->find("Kid"));
    EXPECT_EQ(one->path(), "Holder/Pair");

    // A copy of a live object takes its current state; references outside the copy stay.
    r1->label = "changed";
    // The peer is put on Holder, outside the tree that is cloned next, to tell the two kinds of
    // reference apart: this one must stay as it is, while "other" must move to the clone's own
    // Kid.
    r1->peer = engine.find("Holder")->addComponent<Recorder>();
    one->setLocalPosition({1, 2, 3});
    // Cloned from the live object rather than the prefab, so the label, peer and position set
    // above must show up in the copy.
    SceneObject* three = cloneObject(*one, nullptr);
    auto* r3 = three->getComponent<Recorder>();
    EXPECT_EQ(r3->label, "changed");
    EXPECT_EQ(r3->peer.get(), r1->peer.get());
    EXPECT_EQ(r3->other.get(), three->find("Kid"));
    EXPECT_EQ(three->localPosition(), Vec3(1, 2, 3));
}

// A small settings type for the test below. reflect() ties JSON keys to members, and the member's
// type decides what is accepted, so a "count" of 1.5 is refused.
struct SampleSettings : SettingsAsset {
    std::string title;
    int count = 0;
    static void reflect(FieldBinder<SampleSettings>& f) {
        f.field("title", &SampleSettings::title).field("count", &SampleSettings::count);
    }
};

TEST_F(ContentTest, SettingsAtlasesAndFoldersLoadByPath) {
    // The name registered here is what the "type" key in the files refers to.
    eng::ComponentRegistry::of(engine).addSettings<SampleSettings>("SampleSettings");
    dir.write("Data/Sample.json",
              R"({"kind": "settings", "type": "SampleSettings", "title": "日本語", "count": 3})");
    dir.write("Data/Bad.json", R"({"kind": "settings", "type": "SampleSettings", "count": 1.5})");
    auto settings = eng::Resources::of(engine).load<SampleSettings>("Data/Sample");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->title, "日本語");
    // The asset's name is the last part of its path, without folder or extension.
    EXPECT_EQ(settings->name(), "Sample");
    std::string err;
    // tryLoad hands the fault back as text, so the test can check that it names the file and the
    // field.
    EXPECT_FALSE(eng::Resources::of(engine).tryLoad<SampleSettings>("Data/Bad", err));
    EXPECT_NE(err.find("Data/Bad.json: field 'count': expected a whole number"), std::string::npos) << err;

    // A 4 x 2 PNG header is enough for the frame table's bounds check.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    4,    0, 0, 0, 2};
    // The length is passed because the header contains zero bytes; a string built from the pointer
    // alone would stop at the first one.
    dir.write("Atlas/A.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    dir.write("Atlas/A.json", R"({"kind": "atlas", "image": "A.png", "frames": [
        {"name": "left", "rect": [0, 0, 2, 2]}, {"name": "right", "rect": [2, 0, 2, 2], "pivot": [0, 0], "size": [70, 70]}]})");
    // The frame starts at x 3 and is 2 wide, so it ends at 5 in an image 4 wide.
    dir.write("Atlas/B.json",
              R"({"kind": "atlas", "image": "A.png", "frames": [{"name": "x", "rect": [3, 0, 2, 2]}]})");
    auto atlas = eng::Resources::of(engine).load<Atlas>("Atlas/A");
    ASSERT_TRUE(atlas);
    // An explicit "size" wins over the rectangle; without one, as for "left", the size is that of
    // the rectangle.
    EXPECT_EQ(atlas->frame("right")->size, Vec2(70, 70));
    EXPECT_EQ(atlas->frame("left")->size, Vec2(2, 2));
    EXPECT_FALSE(atlas->has("middle"));
    EXPECT_FALSE(eng::Resources::of(engine).tryLoad<Atlas>("Atlas/B", err));
    EXPECT_NE(err.find("frame 'x': the rectangle lies outside the image"), std::string::npos) << err;

    std::vector<std::string> errors;
    auto all = eng::Resources::of(engine).loadAll<SampleSettings>("Data", &errors);
    // The folder holds one good and one bad file: the good one comes back as the asset already
    // loaded above, and the bad one adds an error without stopping the rest.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], settings);
    ASSERT_EQ(errors.size(), 1u) << "the bad file is reported, not skipped silently";
}

// --list-reads and the browser's first download rely on it: what was loaded is noted; what was not,
// is not. An atlas's pictures are noted when the renderer reads them, page by page (a scene's first
// download holds only its own pages).
TEST_F(ContentTest, LoadedFilesAndAtlasPicturesAreNotedAsRead) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    1,    0, 0, 0, 1};
    const auto picture =
        dir.write("Atlas/Noted.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    const auto atlasFile =
        dir.write("Atlas/Noted.json", R"({"kind": "atlas", "image": "Noted.png", "frames": []})");
    // A valid atlas that isn't loaded, to show that a file merely lying in the folder isn't noted.
    const auto unread =
        dir.write("Atlas/Unread.json", R"({"kind": "atlas", "image": "Noted.png", "frames": []})");
    ASSERT_TRUE(eng::Resources::of(engine).load<Atlas>("Atlas/Noted"));
    // Taken after the load, since the list is compared as it stood at this moment.
    const auto read = contentFilesRead();
    auto noted = [&](const std::filesystem::path& f) {
        return std::find(read.begin(), read.end(), f) != read.end();
    };
    EXPECT_TRUE(noted(atlasFile));
    EXPECT_FALSE(noted(picture)) << "only read when drawn";
    EXPECT_FALSE(noted(unread));
}

TEST_F(ContentTest, AtlasFramesAndImagesBeyondTheirBoundsAreRefused) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    4,    0, 0, 0, 2};
    const std::string header(reinterpret_cast<const char*>(png), sizeof png);
    dir.write("Atlas/A.png", header);
    // The file exists and has a good header, so the cases that point to it can fail only because
    // of where it lies.
    const std::filesystem::path outside = dir.write("Outside.png", header);
    struct Case {
        std::string image;
        std::string frame;
        std::string expected;
    };
    // The large numbers aim at integer overflow: 2147483647 + 1 doesn't fit a 32-bit int, and
    // 4294967297 cut to 32 bits would be 1 and seem to fit. Parts are measured within their frame:
    // [2, 0, 2, 1] ends at 4 in a frame 3 wide. The last two cases must load, as they end exactly
    // on the image's edge, 3 + 1 = 4 and 1 + 1 = 2.
    const Case cases[] = {
        {"A.png", R"("rect": [2147483647, 0, 1, 1])", "frame 'f': the rectangle lies outside the image"},
        {"A.png", R"("rect": [1, 0, 2147483647, 1])", "frame 'f': the rectangle lies outside the image"},
        {"A.png", R"("rect": [0, 1, 1, 2147483647])", "frame 'f': the rectangle lies outside the image"},
        {"A.png", R"("rect": [0, 0, 4294967297, 1])", "frame 'f': the rectangle lies outside the image"},
        {"A.png", R"("rect": [0, 0, 18446744073709551615, 1])",
         "frame 'f': the rectangle lies outside the image"},
        {"A.png", R"("rect": [0, 0, 1, 1], "pivot": [1e300, 0])", "frame 'f': key 'pivot': expected [x, y]"},
        {"../Outside.png", R"("rect": [0, 0, 1, 1])", "key 'image': '../Outside.png' is not a path inside"},
        {outside.string(), R"("rect": [0, 0, 1, 1])",
         "key 'image': '" + outside.string() + "' is not a path"},
        {"A.png", R"("rect": [0, 0, 3, 2], "parts": [[2, 0, 2, 1]])",
         "frame 'f': a part lies outside the frame"},
        {"A.png", R"("rect": [0, 0, 3, 2], "parts": [[0, 0, 0, 1]])",
         "frame 'f': a part lies outside the frame"},
        {"A.png", R"("rect": [0, 0, 3, 2], "parts": [[-1, 0, 1, 1]])",
         "frame 'f': a part lies outside the frame"},
        {"A.png", R"("rect": [0, 0, 3, 2], "parts": [[0, 0, 1]])",
         "frame 'f': key 'parts': expected a list of"},
        {"A.png", R"("rect": [0, 0, 3, 2], "parts": [0, 0, 1, 1])",
         "frame 'f': key 'parts': expected a list of"},
        {"A.png", R"("rect": [0, 0, 3, 2], "parts": {"x": 0})", "frame 'f': key 'parts': expected a list of"},
        {"A.png", R"("rect": [3, 1, 1, 1])", ""},
        {"A.png", R"("rect": [3, 0, 1, 2], "parts": [[0, 1, 1, 1]])", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + " in " + c.image);
        // A new path for each case, because assets are cached by path and a reused one could
        // return an earlier result.
        const std::string path = "Atlas/Case" + std::to_string(n++);
        // The case's frame text is pasted in as further keys after the name, so it has to be a
        // valid fragment of an object.
        dir.write(path + ".json", R"({"kind": "atlas", "image": ")" + c.image +
                                      R"(", "frames": [{"name": "f", )" + c.frame + "}]}");
        std::string err;
        auto atlas = eng::Resources::of(engine).tryLoad<Atlas>(path, err);
        if (c.expected.empty()) {
            ASSERT_TRUE(atlas) << err;
            // Holds for both accepted cases, whose rectangles start at x 3.
            EXPECT_EQ(atlas->frame("f")->x, 3);
            const auto& parts = atlas->frame("f")->parts;
            // Only one accepted case lists parts; the other must end up with an empty list, not
            // with a part made from the whole frame.
            if (c.frame.find("parts") != std::string::npos) {
                ASSERT_EQ(parts.size(), 1u);
                EXPECT_EQ(parts[0].y, 1);
                EXPECT_EQ(parts[0].width, 1);
            } else {
                EXPECT_TRUE(parts.empty());
            }
            continue;
        }
        EXPECT_FALSE(atlas);
        // The file must be named whichever check refused it, so this is tested apart from the
        // case's own message.
        EXPECT_NE(err.find(path + ".json: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace eng
