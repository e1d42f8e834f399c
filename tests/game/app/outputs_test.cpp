/*
 * Runs the game's executable as a separate process with a link, a pipe, a device or an older file
 * where an output should go, then judges it from outside by exit code, printed messages and what
 * is on disk. An Output pairs a path with the arguments of a run that writes there, and the tests
 * combine these with what is planted. Each run gets its data folder inside a temporary folder,
 * while the file a link points to lives in a second one. The window log is tested apart, as it
 * needs a display.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/hostile_outputs.h"
#include "tests/support/temp_dir.h"

namespace st::test {
namespace {

namespace fs = std::filesystem;
using eng::test::kindAt;
using eng::test::TempDir;

// A file that cannot be opened reads as "", so comparing with known text also fails when the file
// is gone.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces each occurrence, as a message may hold {FILE} twice. The search restarts at the
// beginning after a replacement, so `to` must not contain `from`, or the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". `what` must not be empty,
// since the position would then never advance.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) n++;
    return n;
}

enum class Planted { Link, Pipe, Device };

// An output of the game and the run that writes it; `file` is where it goes, below the test's
// folder, and `args` the run given the output's path.
struct Output {
    const char* name;
    const char* file;
    // Takes the test's folder and the output's path. Runs whose output has a fixed place in the
    // data folder ignore the path.
    std::function<std::vector<std::string>(const TempDir&, const std::string&)> args;
};

// Puts the data in "data" below the test's folder, so runs given the same TempDir share one store.
std::vector<std::string> withData(const TempDir& dir, std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
    return args;
}

std::vector<std::string> scriptRun(const TempDir& dir, const std::string& command, const std::string& out) {
    const fs::path script = dir.write("s.txt", "wait 2\n" + command + " " + out + "\nquit\n");
    return withData(dir, {"--headless", "--scene", "Basics", "--script", script.string()});
}

// No path is passed on: the picture goes to its fixed name in the data folder, so `file` must
// match that name.
const Output kScreenshotPng{"Screenshot.png", "data/Screenshot.png",
                            [](const TempDir& dir, const std::string&) {
                                return withData(dir, {"--headless", "--frames", "10"});
                            }};
// The first event of a fresh automatic run comes after the tutorial, within 6000 frames.
const Output kAnalytics{
    "analytics.jsonl", "data/analytics.jsonl", [](const TempDir& dir, const std::string&) {
        return withData(dir, {"--headless", "--autoplay", "--seed", "1", "--frames", "6000"});
    }};
const Output kRecord{"--record", "rec.txt", [](const TempDir& dir, const std::string& out) {
                         return withData(dir, {"--headless", "--frames", "5", "--record", out});
                     }};
const Output kSnapshot{"snapshot", "snap.json", [](const TempDir& dir, const std::string& out) {
                           return scriptRun(dir, "snapshot", out);
                       }};
const Output kScreenshot{"screenshot", "shot.png", [](const TempDir& dir, const std::string& out) {
                             return scriptRun(dir, "screenshot", out);
                         }};
// Unlike --record, this output is refused when a link is in its place, as the table below expects.
const Output kJournal{"--save-journal", "journal.jsonl", [](const TempDir& dir, const std::string& out) {
                          return withData(dir, {"--headless", "--frames", "5", "--save-journal", out});
                      }};

// Every output the game writes, with a link or a named pipe (or a device) in its place: what a link
// points to is never written, nothing waits on a pipe, and what is in the way is named. The files
// the data folder holds are refused and the run goes on; an output the command line or a script
// names is refused before the run (exit 2, nothing of the run done).
TEST(GameOutputs, ALinkAPipeOrADeviceInAnOutputsPlaceIsNeverWrittenThroughOrWaitedOn) {
    // One planted obstacle and its expected outcome. Exit code 0 means the run went on, with or
    // without a warning; 2 means it was refused before it began.
    struct Case {
        const Output& output;
        Planted planted;
        int exitCode;
        std::string message;  // {FILE} the output's path, {SCRIPT} the script's; "" for none
        std::string after;    // what is at the output's name afterwards
    };
    const Case cases[] = {
        {kScreenshotPng, Planted::Link, 0, "", "file"},  // the link is replaced by the picture
        {kScreenshotPng, Planted::Pipe, 0,
         "WARNING TitleController: the title could not be captured to {FILE}: cannot write '{FILE}': it is a "
         "named pipe",
         "named pipe"},
        {kAnalytics, Planted::Link, 0,
         "WARNING desktop plug-in: cannot write the event 'Normal_Tap' to '{FILE}': it is a link", "link"},
        {kAnalytics, Planted::Pipe, 0,
         "WARNING desktop plug-in: cannot write the event 'Normal_Tap' to '{FILE}': it is a named pipe",
         "named pipe"},
        {kRecord, Planted::Link, 0, "", "file"},
        {kRecord, Planted::Pipe, 2, "stacktumble: --record: cannot write '{FILE}': it is a named pipe",
         "named pipe"},
        {kRecord, Planted::Device, 2, "stacktumble: --record: cannot write '{FILE}': it is a device",
         "device"},
        {kSnapshot, Planted::Link, 0, "", "file"},
        {kSnapshot, Planted::Pipe, 2,
         "stacktumble: {SCRIPT}: line 2: snapshot: cannot write '{FILE}': it is a named pipe", "named pipe"},
        {kSnapshot, Planted::Device, 2,
         "stacktumble: {SCRIPT}: line 2: snapshot: cannot write '{FILE}': it is a device", "device"},
        {kScreenshot, Planted::Link, 0, "", "file"},
        {kScreenshot, Planted::Pipe, 2,
         "stacktumble: {SCRIPT}: line 2: screenshot: cannot write '{FILE}': it is a named pipe",
         "named pipe"},
        {kScreenshot, Planted::Device, 2,
         "stacktumble: {SCRIPT}: line 2: screenshot: cannot write '{FILE}': it is a device", "device"},
        {kJournal, Planted::Link, 2, "stacktumble: --save-journal: cannot write '{FILE}': it is a link",
         "link"},
        {kJournal, Planted::Pipe, 2, "stacktumble: --save-journal: cannot write '{FILE}': it is a named pipe",
         "named pipe"},
        {kJournal, Planted::Device, 2, "stacktumble: --save-journal: cannot write '{FILE}': it is a device",
         "device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.output.name) + (c.planted == Planted::Link   ? " link"
                                                   : c.planted == Planted::Pipe ? " pipe"
                                                                                : " device"));
        // Both folders are new for each case, so no store, script or planted file carries over.
        // The link's target is in the second folder, outside the one the run is given.
        TempDir dir, outside;
        const fs::path victim = outside.write("victim", "not yours");
        // Not const, because the device case replaces it with the path makeDevice returns; the run
        // and the later checks must use that one.
        fs::path out = dir / c.output.file;
        // Creates the data folder for the outputs that live in it. For the others the parent is
        // the test's folder itself, and "data" stays absent.
        fs::create_directories(out.parent_path());
        switch (c.planted) {
            case Planted::Link: fs::create_symlink(victim, out); break;
            case Planted::Pipe: ASSERT_TRUE(eng::test::makeFifo(out)); break;
            // Like /dev/full: as root a rename over it made it a text file.
            case Planted::Device: out = eng::test::makeDevice(dir, c.output.file, 7); break;
        }
        // Taken after planting, which may have created the folder. In the refused cases it is
        // false, so a data folder found afterwards would show that the run had started.
        const bool dataBefore = fs::exists(dir / "data");
        const eng::test::ProcessResult r =
            eng::test::runWithin(ST_EXECUTABLE, 60, c.output.args(dir, out.string()));
        // Exit code 124 stands for a run stopped at its time limit. The test ends here, as the
        // remaining checks would say nothing useful about such a run.
        ASSERT_NE(r.exitCode, 124) << "the run waited on the output\n" << r.output;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        if (!c.message.empty()) {
            // A message without {SCRIPT} passes through the second replacement unchanged, so runs
            // without a script need no case of their own.
            const std::string message =
                replaced(replaced(c.message, "{FILE}", out.string()), "{SCRIPT}", (dir / "s.txt").string());
            EXPECT_EQ(count(r.output, message), 1) << "one message, naming the file and why\n" << r.output;
        }
        // Counts the bare words too, so a second complaint about another file, or the same one
        // worded differently, fails the test.
        EXPECT_EQ(count(r.output, "cannot write"), c.message.empty() ? 0 : 1) << "warned once\n" << r.output;
        EXPECT_EQ(readBytes(victim), "not yours");
        // Looks at the name itself: after a planted link, "file" means the link was replaced and
        // "link" that it was left in place.
        EXPECT_EQ(kindAt(out), c.after);
        if (c.exitCode == 2) {
            EXPECT_EQ(fs::exists(dir / "data"), dataBefore) << "nothing of the run happened";
        }
    }
}

TEST(GameOutputs, OutputsThatAreFilesAreWrittenWhole) {
    TempDir dir;
    for (const Output* output : {&kRecord, &kSnapshot, &kScreenshot}) {
        SCOPED_TRACE(output->name);
        const fs::path out = dir / output->file;
        // The old text gives the check below something to differ from; a run that wrote nothing
        // would leave it there.
        dir.write(output->file, "an older file");
        const eng::test::ProcessResult r =
            eng::test::runWithin(ST_EXECUTABLE, 60, output->args(dir, out.string()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(kindAt(out), "file");
        EXPECT_NE(readBytes(out), "an older file");
        // These outputs sit directly in the test's folder, so a listing that does not go into
        // subfolders is enough to find a leftover temporary copy.
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}

class DisplayOutputs : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running. An empty DISPLAY counts as unset.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "DISPLAY is not set; run the tests under xvfb-run to test the window";
    }
};

// The log is written in window runs only.
TEST_F(DisplayOutputs, AWindowRunsLogRefusesALinkOrAPipeAndTheRunGoesOn) {
    struct Case {
        const char* name;
        const char* why;  // "" when the log is written
    };
    // The first case plants nothing and shows that the log is normally written, so the other two
    // are known to test a file the run does open.
    const Case cases[] = {{"nothing", ""}, {"link", "it is a link"}, {"pipe", "it is a named pipe"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir, outside;
        const fs::path victim = outside.write("victim", "not yours");
        const fs::path log = dir / "data" / "stacktumble.log";
        fs::create_directories(log.parent_path());
        // The name also selects what is planted. Comparing through std::string compares the text;
        // two char pointers would be compared by address.
        if (c.name == std::string("link")) fs::create_symlink(victim, log);
        if (c.name == std::string("pipe")) {
            ASSERT_TRUE(eng::test::makeFifo(log));
        }
        // No --headless here, since the log belongs to window runs; a small window and 3 frames
        // keep the run short.
        const eng::test::ProcessResult r = eng::test::runWithin(
            ST_EXECUTABLE, 60, withData(dir, {"--scene", "Basics", "--frames", "3", "--screen", "200x300"}));
        ASSERT_NE(r.exitCode, 124) << "the run waited on the log\n" << r.output;
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(readBytes(victim), "not yours");
        // True when `why` is not empty, that is, when a refusal is expected.
        if (*c.why) {
            EXPECT_EQ(count(r.output, "WARNING cannot write the log file '" + log.string() + "': " + c.why +
                                          "; the log goes to stderr only"),
                      1)
                << r.output;
        } else {
            EXPECT_EQ(kindAt(log), "file");
            EXPECT_NE(readBytes(log).find("INFO "), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace st::test
