/*
 * Runs the engine as a whole program and judges it by its exit code, its output and the files it
 * leaves. The code is 0 for a finished run or the help text, 2 when the arguments or the script
 * keep the run from starting, and 1 when a scene fails to load or a script command fails. Scripts
 * bring a run to a known frame, and the JSON snapshots taken there are compared with values worked
 * out by hand. Content, scripts and data folders are kept in temporary folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/engine_runner.h"
#include "tests/support/hostile_files.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using test::runEngine;

using test::readFile;

// Goes through the objects of each scene and returns the first whose path matches, or null when
// there is none. The pointer leads into the snapshot, which must outlive it. On a const json, []
// may not be used with a key that is absent, so each scene needs "objects" and each object a
// "path".
const nlohmann::json* findObject(const nlohmann::json& snapshot, const std::string& path) {
    for (const auto& scene : snapshot["scenes"])
        for (const auto& o : scene["objects"])
            if (o["path"] == path) return &o;
    return nullptr;
}

TEST(RunnerTest, BadUsageExitsWithTwoAndSaysWhy) {
    test::TempDir dir;
    auto badScript = dir.write("bad.txt", "wait 1\ntap 10\n");
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--frames", "abc"}, "--frames expects a whole number"},
        {{"--headless"}, "--headless needs --frames N or --script FILE"},
        {{"--headless", "--script", badScript.string()}, "line 2"},
        {{"--headless", "--frames", "1", "--scene", "Nowhere", "--data-dir", (dir / "data").string()},
         "no scene 'Nowhere' in the build"},
        {{"--headless", "--frames", "1", "--content", (dir / "missing").string()}, "is not a folder"},
    };
    for (const auto& c : cases) {
        auto r = runEngine(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
    auto help = runEngine({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

TEST(RunnerTest, SequencesSnapshotShowsTweenProgressTheSameOnEveryRun) {
    test::TempDir dir;
    // A frame is 1/60 s, so the first snapshot comes at 0.75 s. The wait of 3.5 s adds 210 frames,
    // which puts the second at frame 255, or 4.25 s.
    auto script = dir.write("s.txt", "# half way through the first move\nwait 45\nsnapshot " +
                                         (dir / "a.json").string() + "\nwait-seconds 3.5\nsnapshot " +
                                         (dir / "b.json").string() + "\nquit\n");
    std::vector<std::string> args =
        test::DemoContent(dir).args({"--headless", "--scene", "Sequences", "--script", script.string(),
                                     "--data-dir", (dir / "data").string()});
    auto first = runEngine(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Read before the second run, which has the same arguments and writes over both files.
    std::string a1 = readFile(dir / "a.json"), b1 = readFile(dir / "b.json");
    auto second = runEngine(args);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(readFile(dir / "a.json"), a1);
    EXPECT_EQ(readFile(dir / "b.json"), b1);

    auto a = nlohmann::json::parse(a1);
    EXPECT_EQ(a["frame"], 45);
    // Out-quad runs as 1 - (1 - t)^2, so at t = 0.75 it gives 1 - 0.0625 = 0.9375, and -100 +
    // 0.9375 * 200 = 87.5.
    const auto* mover = findObject(a, "Stage/Mover");
    ASSERT_NE(mover, nullptr);
    // 0.75 s into a 1 s out-quad move from x = -100 by 200: 0.9375 of the way.
    EXPECT_DOUBLE_EQ((*mover)["position"][0].get<double>(), 87.5);
    const auto* director = findObject(a, "Director");
    ASSERT_NE(director, nullptr);
    EXPECT_DOUBLE_EQ((*director)["components"][0]["sequenceElapsed"].get<double>(), 0.75);

    auto b = nlohmann::json::parse(b1);
    EXPECT_EQ(b["frame"], 255);
    director = findObject(b, "Director");
    // 4.25 s: the endless sequence (2.5 s a loop) is 1.75 s into its second loop, past its callback.
    EXPECT_EQ((*director)["components"][0]["callbackCount"], 2);
    // Counts finished loops, so it is 1 while the second one is playing.
    EXPECT_EQ((*director)["components"][0]["sequenceLoops"], 1);
    EXPECT_EQ((*director)["components"][0]["sequencePlaying"], true);
    // The three-loop one (1.25 s a loop) finished all of them and stopped at its end.
    EXPECT_EQ((*director)["components"][1]["callbackCount"], 3);
    // Three loops of 1.25 s end at 3.75 s, half a second before this snapshot, with one callback
    // for each loop.
    EXPECT_EQ((*director)["components"][1]["sequencePlaying"], false);
    EXPECT_DOUBLE_EQ((*findObject(b, "Stage/Pulser"))["position"][1].get<double>(), -200);
}

TEST(RunnerTest, FailuresWhileRunningExitWithOneAndNameTheCause) {
    test::TempDir dir;
    dir.write("content/build.json", R"({"kind": "build", "scenes": ["Broken"]})");
    // The JSON itself is well formed. Only the reference is wrong, as no object in the scene has
    // the id "gone", so the fault comes up when the scene is built.
    dir.write("content/Scenes/Broken.json", R"({"kind": "scene", "objects": [
        {"name": "Director", "components": [{"type": "SequenceDemo", "target": {"ref": "gone"}}]}]})");
    auto broken = runEngine({"--headless", "--frames", "1", "--content", (dir / "content").string(),
                             "--data-dir", (dir / "data").string()});
    // The arguments are fine here, so this is a failed run with code 1, not bad usage with 2. The
    // message leads from the file to the object, the component and the field.
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(
        broken.output.find("Scenes/Broken.json: object 'Director': SequenceDemo: field 'target': no object "
                           "with id 'gone'"),
        std::string::npos)
        << broken.output;

    // This script parses, because a path is only looked up when its command is reached. The run
    // therefore starts, plays two frames and then fails with code 1.
    auto script = dir.write("s.txt", "wait 2\ntap-object Nobody/Here\n");
    auto missing =
        runEngine(test::DemoContent(dir).args({"--headless", "--scene", "Sequences", "--script",
                                               script.string(), "--data-dir", (dir / "data").string()}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("line 2: tap-object: no object 'Nobody/Here'"), std::string::npos)
        << missing.output;
}

TEST(RunnerTest, AnOutputFileThatCannotBeWrittenFailsTheRun) {
    test::TempDir dir;
    // Nothing is in the way at this path, so the check before the run passes and the failure has
    // to come from the write itself.
    const std::string out = (dir / "out").string();
    for (const char* command : {"snapshot", "screenshot"}) {
        SCOPED_TRACE(command);
        auto script = dir.write("s.txt", std::string("wait 2\n") + command + " " + out + "\nquit\n");
        const std::vector<std::string> args =
            test::DemoContent(dir).args({"--headless", "--scene", "Basics", "--script", script.string(),
                                         "--data-dir", (dir / "data").string()});
        // Declared outside the block so that the result outlives the limit. The script and the
        // demo content are written before the limit is set, and it is gone again before the next
        // round writes its own. It has to stay below the size of both outputs, or the write would
        // succeed.
        test::ProcessResult r;
        {
            // A full disk: the run inherits the limit. (/dev/full is refused before the run now.)
            test::FileSizeLimit fullDisk(512);
            r = runEngine(args);
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.output.find(script.string() + ": line 2: " + command + ": cannot write '" + out + "'"),
                  std::string::npos)
            << r.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing half written is left";
    }
}

}  // namespace
}  // namespace eng
