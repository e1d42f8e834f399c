/*
 * Checks what a run does when the place it should write to holds a pipe, link, folder or device.
 * It covers script snapshots and screenshots, an input recording, and the run log. Script outputs
 * meet this twice: checkScriptOutputs looks before the run, and ScriptRunner meets whatever is
 * there when the command is reached. The obstacles are built in temporary folders and looked at
 * again afterwards, so a refusal that still replaced a pipe or wrote through a link fails the
 * test. The last test instead fills a log past its size cap and checks which part is kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/screen_size.h"
#include "engine/platform/script.h"
#include "engine/platform/script_runner.h"
#include "engine/platform/system.h"
#include "engine/render/render_module.h"
#include "tests/support/hostile_files.h"
#include "tests/support/hostile_outputs.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// Uses EXPECT because ASSERT can only return from a void function. A script that does not parse
// therefore fails the test but still hands back its command list, which parseScript leaves empty
// on an error.
std::vector<ScriptCommand> parsed(const std::string& text) {
    ScriptParseResult script = parseScript(text);
    EXPECT_TRUE(script.ok()) << script.error;
    return script.commands;
}

TEST(ScriptOutputs, AreLookedAtBeforeTheRunAndThoseInTheWayNamedWithTheirLine) {
    test::TempDir dir, outside;
    // The file behind the link lies in a second folder, so its text changes only if something
    // writes through the link.
    const fs::path victim = outside.write("victim.json", "not yours");
    dir.write("old.json", "old");
    fs::create_symlink(victim, dir / "link.json");
    test::makeFifo(dir / "pipe");
    // Two kinds of link are needed: link.json leads to a plain file and is accepted, while this
    // one leads to a pipe and is refused, with the reason saying it is a link to one.
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    fs::create_directory(dir / "folder");
    const fs::path device = test::makeDevice(dir, "full", 7);
    struct Case {
        std::string command, file;
        std::string error;  // after "line 2: "; "" when the output may be written
    };
    const Case cases[] = {
        {"snapshot", (dir / "new.json").string(), ""},
        {"snapshot", (dir / "old.json").string(), ""},
        {"screenshot", (dir / "link.json").string(), ""},         // the link is replaced, not followed
        {"snapshot", (dir / "missing" / "x.json").string(), ""},  // the write says why
        {"snapshot", (dir / "pipe").string(), "it is a named pipe"},
        {"screenshot", (dir / "pipe").string(), "it is a named pipe"},
        {"snapshot", (dir / "link-to-pipe").string(), "it is a link to a named pipe"},
        {"screenshot", (dir / "folder").string(), "it is a folder"},
        {"snapshot", device.string(), "it is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.file);
        std::string error = checkScriptOutputs(parsed("wait 1\n" + c.command + " " + c.file + "\nquit\n"));
        EXPECT_EQ(error, c.error.empty()
                             ? ""
                             : "line 2: " + c.command + ": cannot write '" + c.file + "': " + c.error);
    }
    // The check may only look. The linked file keeps its text, and the device is still a device
    // rather than a file put in its place.
    EXPECT_EQ(readFile(victim), "not yours");
    EXPECT_EQ(test::kindAt(device), "device");
}

// Checked before the run, a pipe may still be put in an output's place while it runs: the write
// refuses it then, and the run fails at that line as a snapshot that cannot be written does.
TEST(ScriptOutputs, APipePutThereDuringTheRunFailsTheRunAtItsLine) {
    for (const char* command : {"snapshot", "screenshot"}) {
        SCOPED_TRACE(command);
        test::TempDir dir;
        test::TestEngine engine;
        setScreenSize(engine, {64, 64});
        std::string error;
        auto renderer = RenderModule::headless(engine, error);
        ASSERT_TRUE(renderer) << error;
        engine.addModule(renderer);
        const fs::path out = dir / "out";
        std::vector<ScriptCommand> commands = parsed(std::string(command) + " " + out.string() + "\n");
        // The place must still be empty here. Were the pipe made first, this check would report it
        // and the refusal at write time would go untested.
        ASSERT_EQ(checkScriptOutputs(commands), "");
        ASSERT_TRUE(test::makeFifo(out));
        ScriptRunner runner(engine, commands, 1.0f / 60);
        // Opening a pipe for writing waits until somebody reads from it, so a write without a
        // check would hang the test. The guard only tells whether the call came back, which is why
        // the status is read from another call below.
        ASSERT_TRUE(test::returnsWithoutHanging([&] { runner.beforeFrame(); }));
        EXPECT_EQ(runner.beforeFrame(), ScriptRunner::Status::Failed);
        EXPECT_EQ(runner.error(), "line 1: " + std::string(command) + ": cannot write '" + out.string() +
                                      "': it is a named pipe");
        EXPECT_EQ(test::kindAt(out), "named pipe");
    }
}

TEST(RecordOutput, APipePutThereDuringTheRunIsNotReplacedAtTheEnd) {
    test::TempDir dir;
    const fs::path file = dir / "rec.txt";
    InputRecorder recorder(file, "# header\n");
    std::string error;
    ASSERT_TRUE(recorder.begin(error)) << error;
    // begin has already accepted the place, so the swap happens between the two looks at it.
    // fs::remove does not mind a missing file, so it does not matter whether begin left one there.
    fs::remove(file);
    ASSERT_TRUE(test::makeFifo(file));
    EXPECT_FALSE(recorder.finish(error));
    // finish hands back the bare reason, without the path or a line number, unlike the runner's
    // error above.
    EXPECT_EQ(error, "it is a named pipe");
    EXPECT_EQ(test::kindAt(file), "named pipe");
}

TEST(RunLog, ALinkOrAPipeInTheLogsPlaceIsRefusedWithAWarningNamingIt) {
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"link", "it is a link"}, {"pipe", "it is a named pipe"}, {"folder", "it is a folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data, outside;
        const fs::path victim = outside.write("victim.txt", "not yours");
        const fs::path log = data / kRunLogFile;
        // The name is a plain char pointer. Wrapping one side in std::string makes == compare the
        // text, not the addresses.
        if (c.name == std::string("link")) fs::create_symlink(victim, log);
        if (c.name == std::string("pipe")) test::makeFifo(log);
        if (c.name == std::string("folder")) fs::create_directory(log);
        // This first call only proves that openRunLog comes back when a pipe has no reader. The
        // call after it is the one whose warning is counted.
        ASSERT_TRUE(test::returnsWithoutHanging([&] {
            LogCapture quiet;
            openRunLog(data.path().string());
        }));
        LogCapture capture;
        openRunLog(data.path().string());
        // Logged after the refusal and before the victim is read, so a line that still went
        // through the link would show up there.
        Log::info("a line for no file");
        Log::closeFile();
        EXPECT_EQ(capture.count(LogLevel::Warning, "cannot write the log file '" + log.string() +
                                                       "': " + c.why + "; the log goes to stderr only"),
                  1);
        EXPECT_EQ(readFile(victim), "not yours");
        EXPECT_EQ(test::kindAt(log), c.name == std::string("pipe")   ? "named pipe"
                                     : c.name == std::string("link") ? "link"
                                                                     : "folder");
    }
}

// At its real size: a window run's log never holds much more than twice Log::kFileCapBytes.
TEST(RunLog, AWindowRunsLogKeepsItsNewestTwoMebibytes) {
    test::TempDir data;
    const fs::path log = data / kRunLogFile;
    openRunLog(data.path().string());
    const std::string filler(100, '.');
    // The count is worked out from the filler alone. Each line also carries its number and a
    // newline, so together they come to more than three times the cap, and the log has to be moved
    // aside more than once.
    const std::uint64_t lines = 3 * Log::kFileCapBytes / filler.size();
    // The switch is static on Log and not tied to this test, so it is turned back on once the
    // lines are written.
    Log::setStderr(false);
    for (std::uint64_t i = 0; i < lines; i++) Log::info(filler + std::to_string(i));
    Log::setStderr(true);
    Log::closeFile();
    EXPECT_LE(fs::file_size(log), Log::kFileCapBytes);
    // The older file is nearly full but never over the cap: the log is moved aside before the line
    // that would pass it. A line is a little over 100 bytes, so the gap left at the end stays
    // under 200.
    EXPECT_GT(fs::file_size(log.string() + ".1"), Log::kFileCapBytes - 200);
    EXPECT_LE(fs::file_size(log.string() + ".1"), Log::kFileCapBytes);
    const std::string text = readFile(log);
    // Numbering starts at 0, so the last line carries lines - 1. It must be in the current file,
    // not in the one moved aside.
    EXPECT_TRUE(text.ends_with(filler + std::to_string(lines - 1) + "\n"));
}

}  // namespace
}  // namespace eng
