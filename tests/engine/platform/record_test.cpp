/*
 * Checks that recorded input becomes a script which replays the same run. InputRecorder is fed one
 * frame at a time, finish writes the file, and the text goes back through parseScript, so recorder
 * and parser are held to one format. Tap points go from screen to reference coordinates and back
 * and must return as the identical floats. The last test runs the engine as a program with
 * --record and expects a file that cannot be written to stop it before anything else happens.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/input.h"
#include "engine/core/platform_info.h"
#include "engine/platform/input_recorder.h"
#include "engine/platform/script.h"
#include "tests/support/engine_runner.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using test::runEngine;

using test::readFile;

TEST(InputRecorder, WritesTheFramesAsCommandsAndKeepsLaterInputOnItsFrame) {
    test::TempDir dir;
    InputRecorder recorder(dir / "r.txt", "# header\n");
    Screen screen{640, 1136};
    Input input;
    // The order matters: the recorder has to see the frame's presses before endFrame closes that
    // frame.
    auto frame = [&](auto act) {
        act();
        recorder.recordFrame(input, screen);
        input.endFrame();
    };
    auto nothing = [] {};
    for (int i = 0; i < 3; i++) frame(nothing);
    // The tap is written on the frame of the press. The release writes nothing, so its frame only
    // counts towards the next wait, here "wait 1".
    frame([&] { input.press({10.5f, 20}); });
    frame([&] { input.release({10.5f, 20}); });
    // A press and two keys in one frame: script commands take a frame each, so two spill over
    // into the next frames and the wait after them is shorter by two.
    frame([&] {
        input.press({640, 1136});
        input.pressKey("space");
        input.pressKey("a");
    });
    frame([&] { input.release({640, 1136}); });
    // A pause takes no frame of its own. Five frames follow it, four empty and one with left
    // shift, but the first is used up by the "key space" that spilled over. That key is written
    // ahead of "background", which leaves "wait 4".
    recorder.recordPause(true);
    for (int i = 0; i < 4; i++) frame(nothing);
    frame([&] { input.pressKey("left shift"); });  // no script name: noted, its frame kept
    recorder.recordPause(false);
    frame(nothing);

    std::string error;
    ASSERT_TRUE(recorder.finish(error)) << error;
    std::string text = readFile(dir / "r.txt");
    EXPECT_TRUE(text.starts_with("# header\n"));
    // The keys come out as a, then space, although space was pressed first. The header and the
    // note about left shift are not part of the body, so they are checked separately.
    EXPECT_EQ(test::scriptBodyOf(text),
              "wait 3\ntap 10.5 20\nwait 1\ntap 640 1136\nkey a\nkey space\nbackground\nwait 4\n"
              "foreground\nwait 1\nquit\n");
    EXPECT_NE(text.find("# key 'left shift' cannot be scripted"), std::string::npos);

    // Replayed, the commands take exactly the frames the run had: 3 + 1 + 1 + 1 + 1 + 1 + 4 + 1 = 13.
    ScriptParseResult parsed = parseScript(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // A wait adds its own frames, a tap or key adds one because the comparison converts to 1, and
    // background, foreground and quit add none.
    long frames = 0;
    for (const ScriptCommand& c : parsed.commands)
        frames += c.kind == ScriptCommand::Kind::Wait
                      ? c.frames
                      : (c.kind == ScriptCommand::Kind::Tap || c.kind == ScriptCommand::Kind::Key);
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(recorder.framesRecorded(), 13);
}

TEST(InputRecorder, ATapReplaysAtTheScreenPointItWasRecordedAt) {
    const Screen screens[] = {{640, 1136}, {450, 800}, {1080, 1920}, {1000, 1000}, {333, 2001}, {7, 13}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        for (float rx = 0; rx <= 640; rx += 37.123f)
            for (float ry = 0; ry <= 1136; ry += 71.77f) {
                // The point starts from a reference position, so it lies inside the picture on
                // each of these screens. It is then taken back, written as text, parsed and placed
                // again.
                Vec2 point = screen.fromReference({rx, ry});
                Vec2 ref = InputRecorder::toReference(point, screen);
                std::string line =
                    "tap " + InputRecorder::formatNumber(ref.x) + " " + InputRecorder::formatNumber(ref.y);
                ScriptParseResult parsed = parseScript(line);
                ASSERT_TRUE(parsed.ok()) << parsed.error;
                Vec2 replayed = screen.fromReference({parsed.commands[0].x, parsed.commands[0].y});
                // Compared exactly, not nearly: a replayed tap that is one float step off could
                // fall on the other side of an object's edge.
                ASSERT_EQ(replayed.x, point.x) << line;
                ASSERT_EQ(replayed.y, point.y) << line;
            }
    }
    // A press in the bars beside the reference screen lands on its nearest edge.
    Screen wide{2000, 1136};
    // At this height the reference takes up 640 of the 2000 pixels, so x = 10 and x = 1990 are
    // both outside it. Clamping keeps the line replayable, since the parser refuses a tap outside
    // 640 x 1136.
    Vec2 ref = InputRecorder::toReference({10, -5}, wide);
    EXPECT_EQ(ref.x, 0);
    EXPECT_EQ(ref.y, 0);
    EXPECT_EQ(InputRecorder::toReference({1990, 2000}, wide).x, 640);
}

TEST(InputRecorder, NumbersArePlainDecimalsThatReadBackAsTheSameFloat) {
    // The tiny values would often be printed with an exponent, which the script parser does not
    // accept. 639.99994f is the float just below 640 and must not be rounded up to it.
    for (float v : {0.0f, 1.0f, 0.1f, 1e-7f, 123.456f, 639.99994f, 1136.0f, 3.0e-3f, 0.33333334f}) {
        std::string text = InputRecorder::formatNumber(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find_first_not_of("0123456789."), std::string::npos);
        EXPECT_EQ(static_cast<float>(std::stod(text)), v);
    }
}

TEST(RecordRun, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    test::TempDir dir;
    // The file inside makes the folder worth losing, so the check after the loop can tell that it
    // was neither removed nor replaced.
    dir.write("folder/x", "");
    const std::string cases[] = {(dir / "missing" / "rec.txt").string(), (dir / "folder").string()};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        auto r = runEngine(
            {"--headless", "--frames", "5", "--record", file, "--data-dir", (dir / "data").string()});
        // Exit code 2 is the one for runs that never start; a failure during the run gives 1.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("--record: cannot write '" + file + "'"), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing of the run happened";
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "folder" / "x")) << "a folder in the way is left alone";
    auto noValue = runEngine({"--headless", "--frames", "5", "--record"});
    EXPECT_EQ(noValue.exitCode, 2);
    EXPECT_NE(noValue.output.find("--record needs a value"), std::string::npos) << noValue.output;
}

}  // namespace
}  // namespace eng
