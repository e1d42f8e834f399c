/*
 * Runs the authoring program as a separate process and judges it by exit code, output and the
 * files it leaves behind. Exit code 0 means success, 1 means that --check found something to
 * deploy, and 2 means a usage error or bad input. Deploy tests that write use a temporary
 * directory, while the committed content is passed with --check. The preview test also runs the
 * game itself and compares the two pictures.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_pictures.h"

namespace {

namespace fs = std::filesystem;
using eng::test::runProcess;

eng::test::ProcessResult author(const std::vector<std::string>& args) { return runProcess(ST_AUTHOR, args); }

// Unusual spacing and key order, a child without "position", a two-number position and a grid
// inside a grid.
const char* kOddFile = R"({ "kind":"prefab",
  "object":{
      "children" : [
         {"position":[ 1.5 ,2,3],"name":"A"},
         {  "name" : "B"  },
         {
            "layer": 5,
            "name": "Inner",
            "components": [ {"type": "GridDeployer", "_limit": 0, "_previousSpace": 0.1, "_previousDimension": 1, "_nextDimension": 0} ],
            "children": [ {"name": "P", "position": [0.0, 0]}, {"name":"Q","position":[9,9,9]} ]
         }
      ],
      "name" : "Root",
      "components" : [ { "_limit" : 3 , "type" : "GridDeployer", "_previousSpace" : 25, "_previousPivot": 1 } ]
  }
}
)";

// Root's three children step by 25 from 0, giving 0, 25 and 50 on x. Inner's two are 0.1 apart on
// y and centred, giving -0.05 and 0.05. Missing positions are added after the name, P keeps its
// two-number form, and the untouched "0.0" keeps its spelling. Spacing and key order elsewhere
// stay byte for byte the same.
const char* kOddFileDeployed = R"({ "kind":"prefab",
  "object":{
      "children" : [
         {"position":[ 0 ,0,0],"name":"A"},
         {  "name" : "B", "position" : [25, 0, 0]  },
         {
            "layer": 5,
            "name": "Inner",
            "position": [50, 0, 0],
            "components": [ {"type": "GridDeployer", "_limit": 0, "_previousSpace": 0.1, "_previousDimension": 1, "_nextDimension": 0} ],
            "children": [ {"name": "P", "position": [0.0, -0.05]}, {"name":"Q","position":[0,0.05,0]} ]
         }
      ],
      "name" : "Root",
      "components" : [ { "_limit" : 3 , "type" : "GridDeployer", "_previousSpace" : 25, "_previousPivot": 1 } ]
  }
}
)";

TEST(AuthorDeploy, CommittedContentIsDeployed) {
    // Fails when a deployed child was moved by hand, or a deployer's settings changed without a deploy.
    std::vector<std::string> args = {"deploy", "--check"};
    for (const char* folder : {"Scenes", "Prefab"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(ST_SOURCE_CONTENT_DIR) / folder))
            if (e.path().extension() == ".json") args.push_back(e.path().string());
    // Two entries are the command and its option, so this asks for at least three content files.
    // Without it, an empty or misplaced folder would let the test pass with nothing checked.
    ASSERT_GT(args.size(), 4u);
    auto r = author(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

TEST(AuthorDeploy, RewritesOnlyThePositionNumbers) {
    eng::test::TempDir dir;
    fs::path file = dir.write("Odd.json", kOddFile);

    // A file that needs deploying gives exit code 1 and is named in the output, which tells it
    // apart from the code 2 of an unusable file.
    auto check = author({"deploy", "--check", file.string()});
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(file.string()), std::string::npos);
    EXPECT_EQ(eng::test::readFile(file), kOddFile);  // --check never writes

    auto r = author({"deploy", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(eng::test::readFile(file), kOddFileDeployed);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              1);  // no temporary left

    // Deployed once, it stays as it is: not rewritten, not even touched.
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Dating the file a day back makes a rewrite visible even when it would produce identical
    // bytes.
    fs::last_write_time(file, old);
    auto again = author({"deploy", file.string()});
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(fs::last_write_time(file), old);
    EXPECT_EQ(author({"deploy", "--check", file.string()}).exitCode, 0);
}

// Four children are a quarter turn apart, starting on the positive x axis and going
// counter-clockwise: (100, 0), (0, 100), (-100, 0), (0, -100). They are placed in file order, b,
// a, d, c, not by name. The numbers are relative to Ring, so the offsets of Holder and Ring do not
// show up in them.
TEST(AuthorDeploy, CircleInAScenePlacesChildrenAroundItsWorldCentre) {
    eng::test::TempDir dir;
    const std::string scene = R"({"kind": "scene", "objects": [
  {"name": "Holder", "position": [10, 20, 0], "children": [
    {"name": "Ring", "position": [5, 0, 0],
     "components": [{"type": "CircleDeployer", "_radius": 100}],
     "children": [{"name": "b"}, {"name": "a"}, {"name": "d"}, {"name": "c"}]}
  ]}
]}
)";
    fs::path file = dir.write("Ring.json", scene);
    auto r = author({"deploy", file.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The comparison is on text, so the zeros must be written as plain 0. Computing 100 * cos(90
    // degrees) in floating point leaves about 6e-15, which would not match.
    const std::string want = R"({"kind": "scene", "objects": [
  {"name": "Holder", "position": [10, 20, 0], "children": [
    {"name": "Ring", "position": [5, 0, 0],
     "components": [{"type": "CircleDeployer", "_radius": 100}],
     "children": [{"name": "b", "position": [100, 0, 0]}, {"name": "a", "position": [0, 100, 0]}, {"name": "d", "position": [-100, 0, 0]}, {"name": "c", "position": [0, -100, 0]}]}
  ]}
]}
)";
    EXPECT_EQ(eng::test::readFile(file), want);
}

// Each bad file must give exit code 2 and a message naming the file and the cause. Its bytes must
// stay as they were, with no additional file beside it.
TEST(AuthorDeploy, BadInputIsNamedAndNothingIsWritten) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        std::vector<std::string> mentions;
    };
    // A deployer nested below the root must be reported by its path, as in 'R/Deep'. The last two
    // cases have no children, which shows that settings are checked even when there is nothing to
    // place.
    const Case cases[] = {
        {"missing file", nullptr, {"cannot read"}},
        {"malformed JSON", R"({"kind": "prefab", "object": {"name": "R", "children": [)", {"not valid JSON"}},
        {"not content", R"({"kind": "settings"})", {"not a scene or prefab"}},
        {"negative limit",
         R"({"kind": "prefab", "object": {"name": "R", "children": [{"name": "Deep", "components": [{"type": "GridDeployer", "_limit": -1}], "children": [{"name": "x"}]}]}})",
         {"'R/Deep'", "_limit"}},
        {"equal axes",
         R"({"kind": "prefab", "object": {"name": "R", "components": [{"type": "GridDeployer", "_previousDimension": 1, "_nextDimension": 1}], "children": [{"name": "x"}]}})",
         {"'R'", "must differ"}},
        {"axis out of range",
         R"({"kind": "prefab", "object": {"name": "R", "components": [{"type": "GridDeployer", "_nextDimension": 7}]}})",
         {"'R'", "_nextDimension"}},
        {"a field of the wrong kind",
         R"({"kind": "prefab", "object": {"name": "R", "components": [{"type": "CircleDeployer", "_radius": "big"}]}})",
         {"'R'", "_radius"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::test::TempDir dir;
        // A null text leaves Missing.json uncreated, so the path is valid but nothing is there to
        // read.
        fs::path file = c.text ? dir.write("Bad.json", c.text) : dir / "Missing.json";
        auto r = author({"deploy", file.string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(file.string()), std::string::npos) << r.output;
        for (const auto& m : c.mentions) EXPECT_NE(r.output.find(m), std::string::npos) << r.output;
        if (c.text) {
            EXPECT_EQ(eng::test::readFile(file), c.text);
        }
        // Expects the input file alone, or an empty directory in the missing file case, so a
        // leftover temporary or a newly created file fails the test.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
                  c.text ? 1 : 0);
    }
}

// No arguments, an unknown subcommand and a deploy without files all count as usage errors, unlike
// an explicit request for help, which succeeds.
TEST(Author, HelpListsTheSubcommandsAndUsageErrorsExitWith2) {
    auto help = author({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("deploy [--check] FILE..."), std::string::npos);
    EXPECT_EQ(author({}).exitCode, 2);
    EXPECT_EQ(author({"nonsense"}).exitCode, 2);
    EXPECT_EQ(author({"deploy"}).exitCode, 2);
    EXPECT_NE(help.output.find("preview SCENE OUT.png"), std::string::npos);
}

// The title as the game shows it and as the preview shows it: the same picture but for the
// bottom banner region, which only the preview draws (tinted over the bottom row).
TEST(AuthorPreview, ShowsTheAdvertisingRegionsTheGameRemoves) {
    eng::test::TempDir dir;
    const std::string shot = (dir / "game.png").string(), preview = (dir / "preview.png").string();
    // The game is driven by a script that waits, saves its screenshot and quits, so the process
    // ends by itself.
    auto script = dir.write("s.txt", "wait 2\nscreenshot " + shot + "\nquit\n");
    auto game = runProcess(ST_EXECUTABLE, {"--headless", "--scene", "Title", "--lang", "en", "--script",
                                           script.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(game.exitCode, 0) << game.output;
    auto run = author({"preview", "Title", preview, "--lang", "en"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    eng::test::Picture a, b;
    ASSERT_TRUE(eng::test::readPng(shot, a));
    ASSERT_TRUE(eng::test::readPng(preview, b));
    // Equal sizes are required before comparing, since the loops take their bounds from the first
    // picture and use them to index both.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // Compares colour exactly and ignores alpha.
    auto differs = [&](int x, int y) {
        auto p = a.at(x, y), q = b.at(x, y);
        return p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    };
    // The banner is the bottom 100 rows of the 640 x 1136 screen, across the whole width; the title's
    // icon region reaches 120 rows up; above it both are the same.
    int inBanner = 0, above = 0;
    // Samples every eighth column. The banner is probed halfway up its 100 rows, and the area
    // above stops 130 rows from the bottom, 10 clear of the icon region.
    for (int x = 0; x < a.width; x += 8) {
        inBanner += differs(x, a.height - 50);
        for (int y = 0; y < a.height - 130; y += 16) above += differs(x, y);
    }
    // Each sampled column must differ, so a banner that does not span the width fails. The
    // division rounds up to the number of columns visited: (640 + 7) / 8 = 80.
    EXPECT_EQ(inBanner, (a.width + 7) / 8);
    EXPECT_EQ(above, 0);

    // An unknown scene, a missing output path and a trailing --screen with nothing after it are
    // all refused with code 2.
    EXPECT_EQ(author({"preview", "Nowhere", preview}).exitCode, 2);
    EXPECT_EQ(author({"preview", "Title"}).exitCode, 2);
    EXPECT_EQ(author({"preview", "Title", preview, "--screen"}).exitCode, 2);
}

}  // namespace
