/*
 * Checks the script language: parseScript turns text into commands, loadScript does the same for a
 * file, and ScriptRunner is given one wait that the parser would refuse. Parsing is all or
 * nothing: the first bad line gives an error text and its line number, and no commands are
 * returned. A line number of 0 means that no line was at fault, either because the script is good
 * or because the file could not be read. The tests go from whole scripts to the edges of each
 * value, then to bad lines and bad files.
 */
#include "engine/platform/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/script_runner.h"
#include "tests/support/hostile_files.h"
#include "tests/support/test_engine.h"

namespace eng {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ParsesEveryCommand) {
    // Between the commands lies what the parser has to pass over: a blank line, comments on their
    // own and behind a command, tabs and spaces around words, a carriage return, and a last line
    // without a newline.
    const std::string text =
        "# start-up\n"
        "wait 30\n"
        "\n"
        "  wait-seconds\t1.5   # let the tower settle\n"
        "tap 320 568.25\n"
        "tap-object Canvas/Play Button\n"
        "key F11\r\n"
        "background\n"
        "\t\tforeground  \n"
        "snapshot out/state one.txt\n"
        "screenshot shot.png\n"
        "quit";
    ScriptParseResult result = parseScript(text);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.errorLine, 0);
    // An ASSERT, since the checks below index into the list.
    ASSERT_EQ(result.commands.size(), 10u);
    const auto& c = result.commands;

    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[1].kind, Kind::WaitSeconds);
    EXPECT_DOUBLE_EQ(c[1].seconds, 1.5);
    EXPECT_EQ(c[2].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(c[2].x, 320.0f);
    EXPECT_FLOAT_EQ(c[2].y, 568.25f);
    EXPECT_EQ(c[3].kind, Kind::TapObject);
    // The argument runs to the end of the line, so a name keeps the space inside it. The snapshot
    // path below does the same.
    EXPECT_EQ(c[3].text, "Canvas/Play Button");
    EXPECT_EQ(c[4].kind, Kind::Key);
    // Key names are turned to lower case; object names and file paths keep theirs.
    EXPECT_EQ(c[4].text, "f11");
    EXPECT_EQ(c[5].kind, Kind::Background);
    EXPECT_EQ(c[6].kind, Kind::Foreground);
    EXPECT_EQ(c[7].kind, Kind::Snapshot);
    EXPECT_EQ(c[7].text, "out/state one.txt");
    EXPECT_EQ(c[8].kind, Kind::Screenshot);
    EXPECT_EQ(c[8].text, "shot.png");
    EXPECT_EQ(c[9].kind, Kind::Quit);

    const int lines[] = {2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].line, lines[i]) << "command " << i;
}

TEST(ScriptTest, EmptyAndCommentOnlyScriptsAreValid) {
    // The last text starts with a UTF-8 byte order mark, as some editors write. Were it not
    // skipped, the first line would not begin with # and would be taken for an unknown command.
    for (const char* text : {"", "\n\n", "# nothing\n   # to do\n\t\n", "\xEF\xBB\xBF# marked file\n"}) {
        ScriptParseResult result = parseScript(text);
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_TRUE(result.commands.empty());
    }
}

TEST(ScriptTest, AcceptsValuesAtTheEdges) {
    struct Case {
        std::string line;
        Kind kind;
        double a, b;  // frames or seconds or x; y
        std::string text;
    };
    // Both ends of a range are allowed, as "tap 0 0" and "tap 640 1136" show. Leading zeros do not
    // change the base, so 007 is 7, and a number may start or end with its point. A # opens a
    // comment even in the middle of a word, which cuts "a#b" down to "a".
    const Case cases[] = {
        {"wait 0", Kind::Wait, 0, 0, ""},
        {"wait 007", Kind::Wait, 7, 0, ""},
        {"wait-seconds 0", Kind::WaitSeconds, 0, 0, ""},
        {"wait-seconds .25", Kind::WaitSeconds, 0.25, 0, ""},
        {"wait-seconds 2.", Kind::WaitSeconds, 2, 0, ""},
        {"tap 0 0", Kind::Tap, 0, 0, ""},
        {"tap 640 1136", Kind::Tap, 640, 1136, ""},
        {"tap 639.5 0.5", Kind::Tap, 639.5, 0.5, ""},
        {"key space", Kind::Key, 0, 0, "space"},
        {"key ESCAPE", Kind::Key, 0, 0, "escape"},
        {"key z", Kind::Key, 0, 0, "z"},
        {"key 0", Kind::Key, 0, 0, "0"},
        {"key f1", Kind::Key, 0, 0, "f1"},
        {"key f12", Kind::Key, 0, 0, "f12"},
        {"key Return", Kind::Key, 0, 0, "return"},
        {"key backspace", Kind::Key, 0, 0, "backspace"},
        {"key Back", Kind::Key, 0, 0, "back"},
        {"tap-object Retry", Kind::TapObject, 0, 0, "Retry"},
        {"tap-object  A/B/C  ", Kind::TapObject, 0, 0, "A/B/C"},
        {"wait-for Canvas/Retry", Kind::WaitFor, 0, 0, "Canvas/Retry"},
        {"snapshot a#b", Kind::Snapshot, 0, 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptParseResult result = parseScript(c.line);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.commands.size(), 1u);
        const ScriptCommand& command = result.commands[0];
        EXPECT_EQ(command.kind, c.kind);
        // Compared for each kind, so a command that takes no text must leave it empty.
        EXPECT_EQ(command.text, c.text);
        // The numbers are only compared for the kinds that carry them. In the other cases a and b
        // are just filled with 0.
        if (c.kind == Kind::Wait) {
            EXPECT_EQ(command.frames, static_cast<long>(c.a));
        }
        if (c.kind == Kind::WaitSeconds) {
            EXPECT_DOUBLE_EQ(command.seconds, c.a);
        }
        if (c.kind == Kind::Tap) {
            EXPECT_FLOAT_EQ(command.x, static_cast<float>(c.a));
            EXPECT_FLOAT_EQ(command.y, static_cast<float>(c.b));
        }
    }
}

TEST(ScriptTest, StopsAtTheFirstBadLine) {
    struct Case {
        std::string text;
        int line;
        // Looked for anywhere in the error. Some cases give the message from its start, others
        // just the part that quotes the line.
        std::string fragment;
    };
    const Case cases[] = {
        {"wait 1\nwait 2\ntap 10\nquit now", 3,
         "line 3: tap expects two numbers X Y within the 640 x 1136 reference screen, got 'tap 10'"},
        {"jump 3", 1, "line 1: unknown command 'jump'"},
        {"wait-for", 1, "line 1: wait-for expects an object name or a path like Parent/Child"},
        {"wait-for A//B", 1, "wait-for expects an object name"},
        {"Wait 3", 1, "unknown command 'Wait'"},
        {"# ok\n\nwait\n", 3, "line 3: wait expects one whole number of frames"},
        {"wait 1 2", 1, "got 'wait 1 2'"},
        {"wait -1", 1, "got 'wait -1'"},
        {"wait +1", 1, "got 'wait +1'"},
        {"wait 1.0", 1, "got 'wait 1.0'"},
        {"wait 5x", 1, "got 'wait 5x'"},
        {"wait 99999999999999999999", 1, "wait expects"},
        {"wait-seconds", 1, "wait-seconds expects"},
        {"wait-seconds -0.5", 1, "got 'wait-seconds -0.5'"},
        {"wait-seconds inf", 1, "got 'wait-seconds inf'"},
        {"wait-seconds nan", 1, "got 'wait-seconds nan'"},
        {"wait-seconds 1e3", 1, "got 'wait-seconds 1e3'"},
        {"wait-seconds 1.2.3", 1, "got 'wait-seconds 1.2.3'"},
        {"wait-seconds .", 1, "got 'wait-seconds .'"},
        {"wait-seconds " + std::string(400, '9'), 1, "wait-seconds expects"},
        {"tap 641 0", 1, "got 'tap 641 0'"},
        {"tap 0 1136.01", 1, "got 'tap 0 1136.01'"},
        {"tap -1 5", 1, "got 'tap -1 5'"},
        {"tap 1 2 3", 1, "got 'tap 1 2 3'"},
        {"tap x 2", 1, "got 'tap x 2'"},
        {"tap-object", 1, "tap-object expects an object name or a path like Parent/Child"},
        {"tap-object # only a comment", 1, "got 'tap-object'"},
        {"tap-object /Play", 1, "got 'tap-object /Play'"},
        {"tap-object Menu/", 1, "got 'tap-object Menu/'"},
        {"tap-object Menu//Play", 1, "got 'tap-object Menu//Play'"},
        {"key", 1, "key expects one key name"},
        {"key shift", 1, "got 'key shift'"},
        {"key f13", 1, "got 'key f13'"},
        {"key f0", 1, "got 'key f0'"},
        {"key f01", 1, "got 'key f01'"},
        {"key a b", 1, "got 'key a b'"},
        {"key ab", 1, "got 'key ab'"},
        {"background now", 1, "background takes no arguments, got 'background now'"},
        {"foreground 1", 1, "foreground takes no arguments"},
        {"quit 0", 1, "quit takes no arguments"},
        {"snapshot", 1, "snapshot expects an output file path"},
        {"screenshot   # later", 1, "screenshot expects an output file path"},
        // Windows line endings do not shift the count.
        {"wait 1\r\nwait 2\r\n\r\nbogus\r\n", 4, "line 4: unknown command 'bogus'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptParseResult result = parseScript(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorLine, c.line);
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << "error was: " << result.error;
        EXPECT_TRUE(result.commands.empty()) << "a failed script must not be half run";
    }
}

TEST(ScriptTest, AWaitTooLongToCountIsRefusedNotSkipped) {
    // Unlike 400 nines, this number fits a double with ease. It is the count of frames that does
    // not fit: at 60 a second it is far past the 9.2e18 a 64-bit integer can hold, so a limit on
    // the seconds has to stop it.
    const std::string huge = "wait-seconds 100000000000000000000000000000";
    ScriptParseResult refused = parseScript("wait 1\n" + huge + "\n");
    EXPECT_EQ(refused.errorLine, 2);
    EXPECT_EQ(refused.error,
              "line 2: wait-seconds expects one number of seconds, from 0 to 1000000000 (like 0.5), got '" +
                  huge + "'");
    // The limit itself still belongs to the range.
    EXPECT_TRUE(parseScript("wait-seconds 1000000000").ok());

    // A runner given such a wait anyway waits as long as it can rather than not at all.
    eng::test::TestEngine engine;
    // Built by hand, because parseScript would not let this value through to the runner.
    ScriptCommand wait;
    wait.kind = ScriptCommand::Kind::WaitSeconds;
    wait.seconds = 1e29;
    wait.line = 1;
    ScriptRunner runner(engine, {wait}, 1.0f / 60.0f);
    // If the frame count overflowed to zero or below, the wait would be over at once and the
    // script would end on the first call. Running on three frames in a row shows that it is really
    // waiting.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(runner.beforeFrame(), ScriptRunner::Status::Running) << frame;
        engine.frame(1.0f / 60.0f);
    }
}

// Gives each test a folder of its own, named after the test, so that the tests do not meet each
// other's files. SetUp clears the folder before making it, because a run that was broken off never
// reached TearDown and may have left files behind.
class ScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = std::filesystem::path(::testing::TempDir()) / ("script_test_" + test);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(ScriptFileTest, LoadsAFile) {
    std::string path = (dir_ / "run.txt").string();
    // The stream is a temporary, so it is closed at the end of this statement and the text is in
    // the file before loadScript opens it.
    std::ofstream(path) << "wait 2\nkey m\nquit\n";
    ScriptParseResult result = loadScript(path);
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 3u);
    EXPECT_EQ(result.commands[1].text, "m");
    EXPECT_EQ(result.commands[2].line, 3);
}

TEST_F(ScriptFileTest, UnreadablePathsAreNamedInTheError) {
    // The folder is a case of its own: on some systems a folder can be opened like a file and only
    // reading from it fails, so a check of the open alone would take it for an empty, valid
    // script.
    for (std::string path : {(dir_ / "missing.txt").string(), dir_.string()}) {
        ScriptParseResult result = loadScript(path);
        EXPECT_FALSE(result.ok()) << path;
        EXPECT_NE(result.error.find("'" + path + "'"), std::string::npos) << result.error;
        // No line is to blame when the file could not be read, so the number stays 0 and the error
        // names the path instead.
        EXPECT_EQ(result.errorLine, 0);
    }
}

TEST_F(ScriptFileTest, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
    const std::filesystem::path pipe = dir_ / "pipe.txt";
    ASSERT_TRUE(test::makeFifo(pipe));
    // Opening a pipe for reading waits until somebody writes to it. The first call runs under a
    // guard, so a loader that opened the pipe fails here and does not block the whole test
    // program; the result is then taken from a second call.
    ASSERT_TRUE(test::returnsWithoutHanging([&] { loadScript(pipe.string()); }));
    ScriptParseResult result = loadScript(pipe.string());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error, "cannot read script file '" + pipe.string() + "': it is not a regular file");
}

TEST_F(ScriptFileTest, ParseErrorsInAFileKeepTheirLine) {
    std::string path = (dir_ / "bad.txt").string();
    std::ofstream(path) << "wait 2\n\nkey nope\n";
    ScriptParseResult result = loadScript(path);
    EXPECT_EQ(result.errorLine, 3);
    // A search from the end that may only match at position 0 is a test for the start of the text.
    // The message has to begin with the line, with no file name in front of it.
    EXPECT_EQ(result.error.rfind("line 3: key expects", 0), 0u) << result.error;
}

}  // namespace
}  // namespace eng
