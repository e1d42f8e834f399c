/*
 * Loads scenes with very many sibling objects and checks that size alone is no error, while the
 * nesting limit, the syntax check and the rule for repeated keys still apply at the far end of the
 * list. Each case writes its own build list and scene, loads them in a new engine and looks
 * objects up by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/content.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_components.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

// `count` objects "O0".."O{count-1}" side by side, then `tail`.
std::string objectsOf(int count, const std::string& tail = "") {
    std::string text = "[";
    for (int i = 0; i < count; i++)
        text += (i ? ",\n" : "") + std::string(R"({"name": "O)") + std::to_string(i) +
                R"(", "position": [1, 2]})";
    // The tail goes in before the closing bracket, so it must bring its own leading comma.
    return text + tail + "]";
}

TEST(ContentManyObjects, AWideSceneLoadsWholeAndItsLimitsStillHold) {
    // 1030 lists inside each other, just past the limit of 1024.
    const std::string deep = std::string(1030, '[') + std::string(1030, ']');
    struct Case {
        const char* name;
        std::string objects;
        const char* error;  // "" when it loads
        const char* last;   // the last object, found once loaded
    };
    // The third case holds two faults, a value too deep and then a trailing comma before "]"; the
    // syntax error is the one expected to be reported.
    const Case cases[] = {
        {"20,000 objects", objectsOf(20000), "", "O19999"},
        {"a value too deep in the last object",
         objectsOf(20000,
                   R"(, {"name": "A", "components": [{"type": "Recorder", "numbers": )" + deep + "}]}"),
         "Scenes/Wide.json: values nest more than 1024 deep", ""},
        {"malformed after a value too deep", objectsOf(100, ", " + deep + ","),
         "Scenes/Wide.json: malformed JSON", ""},
        {"a key given twice keeps the last, as plain JSON does",
         objectsOf(100, R"(, {"name": "B", "name": "A"})"), "", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::TestEngine engine;
        test::registerTestTypes(ComponentRegistry::of(engine));
        Resources::of(engine).setRoots({dir.path()});
        dir.write("build.json", R"({"kind": "build", "scenes": ["Wide"]})");
        dir.write("Scenes/Wide.json", R"({"kind": "scene", "objects": )" + c.objects + "}");
        ASSERT_EQ(loadBuildList(engine), "");
        LogCapture quiet;
        std::string error = engine.loadSceneNow("Wide");
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
            // O0 comes long before the fault, so finding it would mean a half-loaded scene was
            // left behind.
            EXPECT_EQ(engine.find("O0"), nullptr);
            continue;
        }
        EXPECT_EQ(error, "");
        EXPECT_NE(engine.find("O0"), nullptr);
        // O99 is the last numbered object of the smallest list, so it exists in both cases that
        // load.
        EXPECT_NE(engine.find("O99"), nullptr);
        EXPECT_NE(engine.find(c.last), nullptr);
    }
}

}  // namespace
}  // namespace eng
