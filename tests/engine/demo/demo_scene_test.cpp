/*
 * Runs the demonstration scene in a separate engine process and judges it by the files it leaves
 * behind. A test writes a small script of waits, taps and captures into a temporary folder, passes
 * it on the command line and checks the exit code first. JSON snapshots are then searched by
 * object path and component type, and a screenshot is read back as pixels.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/engine_runner.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace eng {
namespace {

using nlohmann::json;

// The demonstration scene Basics run headless by the engine's runner with `args`.
test::ProcessResult runBasics(const test::TempDir& dir, std::vector<std::string> args) {
    // The shared options go in front, so a test's own arguments follow them on the command line.
    args.insert(args.begin(), {"--headless", "--scene", "Basics", "--data-dir", (dir / "data").string()});
    return test::runEngine(test::DemoContent(dir).args(args));
}

// Returns the first object with this path in any loaded scene, or null. The pointer leads into the
// snapshot, so the snapshot must outlive it.
const json* findObject(const json& snapshot, const std::string& path) {
    for (const auto& scene : snapshot["scenes"])
        for (const auto& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

// Finds the first component of the type by the same rule: null when there is none, otherwise a
// pointer into the object passed in.
const json* findComponent(const json& object, const std::string& type) {
    for (const auto& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

TEST(DemoSceneTest, TappingTheButtonCountsAndRecolours) {
    test::TempDir dir;
    auto before = dir / "before.json", once = dir / "once.json", twice = dir / "twice.json";
    // The first tap finds the button by name, the second by its place on the reference screen.
    dir.write("s.txt", "wait 2\nsnapshot " + before.string() +
                           "\ntap-object Canvas/Button\nwait 1\nsnapshot " + once.string() +
                           "\ntap 320 988\nwait 1\nsnapshot " + twice.string() + "\n");
    // The script takes one snapshot before the taps and one after each tap, with a wait after each
    // tap so that its effect is in the snapshot.
    auto r = runBasics(dir, {"--script", (dir / "s.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    json snapshots[] = {json::parse(test::readFile(before)), json::parse(test::readFile(once)),
                        json::parse(test::readFile(twice))};
    // An absent object or component gives a null JSON value, so the comparison fails with a
    // message instead of following a null pointer.
    auto field = [&](int i, const char* object, const char* component, const char* name) -> json {
        const json* o = findObject(snapshots[i], object);
        const json* c = o ? findComponent(*o, component) : nullptr;
        return c ? (*c)[name] : json();
    };
    // The three values are what the field must hold in the snapshots before the taps, after one
    // and after two. The button's state is normal in all three, so a tap must not leave it
    // pressed.
    struct Check {
        const char* object;
        const char* component;
        const char* field;
        json values[3];
    } checks[] = {
        {"Canvas/Counter", "Label", "text", {"Taps: 0", "Taps: 1", "Taps: 2"}},
        {"Canvas/Button", "TapCounter", "count", {0, 1, 2}},
        {"Canvas/Button", "Button", "state", {"normal", "normal", "normal"}},
        {"Canvas/Button", "Sprite", "spriteName", {"button_normal", "button_normal", "button_normal"}},
    };
    for (const Check& c : checks)
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(field(i, c.object, c.component, c.field), c.values[i])
                << c.object << " " << c.component << "." << c.field << " in snapshot " << i;
    // Each tap switches the button between its two colours.
    json idle = field(0, "Canvas/Button", "TapCounter", "idleColor");
    json tapped = field(0, "Canvas/Button", "TapCounter", "tappedColor");
    // If the two colours were equal, the alternation checked below would hold even for a button
    // that never changes.
    ASSERT_NE(idle, tapped);
    EXPECT_EQ(field(0, "Canvas/Button", "Sprite", "color"), idle);
    EXPECT_EQ(field(1, "Canvas/Button", "Sprite", "color"), tapped);
    // The second tap brings back the idle colour, so the colour alternates with the count rather
    // than staying on tapped.
    EXPECT_EQ(field(2, "Canvas/Button", "Sprite", "color"), idle);
}

TEST(DemoSceneTest, AHeadlessScreenshotShowsTheScene) {
    test::TempDir dir;
    auto shot = dir / "shot.png";
    dir.write("s.txt", "wait 2\nscreenshot " + shot.string() + "\n");
    // The screen size given here is also the size the picture must have.
    auto r = runBasics(dir, {"--screen", "360x640", "--script", (dir / "s.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    test::Picture p;
    // Asserted, since the size and pixel checks mean nothing if the picture could not be read.
    ASSERT_TRUE(test::readPng(shot, p));
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 640);
    EXPECT_EQ(p.at(2, 2), (test::Rgba{97, 186, 255, 255}));  // the camera's background
}

}  // namespace
}  // namespace eng
