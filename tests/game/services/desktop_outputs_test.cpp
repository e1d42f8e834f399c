/*
 * Checks what the desktop plug-in and its leaderboards leave on disk: how large the files may
 * grow, which entries survive, and what happens when a link, pipe or folder sits where a file
 * belongs. The plug-in tests work through PluginRun, which gives each run a fresh data folder and
 * a fixed clock. Calls that might block on a pipe are first tried under a guard against hanging,
 * then repeated with the log captured. The leaderboard tests use the class directly, either in
 * memory or on a prepared file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/ui_module.h"
#include "game/services/desktop_leaderboards.h"
#include "game/services/desktop_plugin.h"
#include "tests/support/hostile_files.h"
#include "tests/support/hostile_outputs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

namespace fs = std::filesystem;
using eng::LogLevel;
using eng::test::kindAt;

// A file that cannot be opened reads as an empty string. Opening a named pipe for reading waits
// for a writer, so pipes are inspected with kindAt instead.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An incomplete last line is returned too, so a half-written event would reach the JSON check
// instead of vanishing.
std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The desktop plug-in on an engine whose data folder is a fresh one.
struct PluginRun {
    // Sets the data folder before any call is made, so the outputs land in the temporary folder.
    // The constant clock keeps time stamps the same from run to run.
    PluginRun() {
        engine.platform().dataDir = data.path().string();
        engine.addModule(std::make_shared<eng::UiModule>());
        plugin.setClock([] { return 1700000000; });
    }
    // The order of the members matters: they are destroyed in reverse, so the folder is removed
    // after the plug-in and the engine are gone.
    eng::test::TempDir data;
    eng::test::TestEngine engine;
    DesktopPlugin plugin{DesktopPlugin::AdMode::None};
};

// At its real size: however many events a long run sends, the two files hold at most about twice
// the cap, the newest events whole, in order.
TEST(DesktopOutputs, AnalyticsKeepTheirNewestEventsWithinTwiceTheCap) {
    PluginRun run;
    const fs::path file = run.data / DesktopPlugin::kAnalyticsFile;
    const std::string padding(1000, 'e');
    // The padding alone adds up to about three times the cap. As the two files may hold one cap
    // each, the oldest events must have been dropped by the end.
    const int events = static_cast<int>(3 * DesktopPlugin::kAnalyticsCapBytes / padding.size());
    for (int i = 0; i < events; i++) run.plugin.call("reportToFlurry", {padding + std::to_string(i)});
    // The full file is kept under the same name with ".1" added.
    const fs::path older = file.string() + ".1";
    EXPECT_LE(fs::file_size(file), DesktopPlugin::kAnalyticsCapBytes);
    EXPECT_LE(fs::file_size(older), DesktopPlugin::kAnalyticsCapBytes);
    // The older file must have been nearly full when it was set aside. The slack of two paddings,
    // 2000 bytes, leaves room for one more event together with the JSON around it.
    EXPECT_GT(fs::file_size(older), DesktopPlugin::kAnalyticsCapBytes - 2 * padding.size());
    // Older lines first and newer ones after them, which gives the order in which the events were
    // sent.
    std::vector<std::string> lines = linesOf(older);
    const std::vector<std::string> newer = linesOf(file);
    lines.insert(lines.end(), newer.begin(), newer.end());
    ASSERT_FALSE(lines.empty());
    // The kept events must be the last ones without a gap. With 3000 sent and 1900 kept, for
    // example, the first line would have to be number 1100.
    const int first = events - static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); i++) {
        // Parsing with exceptions off gives a discarded value for a broken line, so the test can
        // report the line itself.
        auto json = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << lines[i].substr(0, 80);
        EXPECT_EQ(json.value("event", ""), padding + std::to_string(first + static_cast<int>(i)));
    }
}

TEST(DesktopOutputs, AnAnalyticsFileInTheWayCostsOneWarningAndNothingWaits) {
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"link", "it is a link"}, {"pipe", "it is a named pipe"}, {"folder", "it is a folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run;
        eng::test::TempDir outside;
        // Lies outside the data folder, so any change to it means that a write followed the link.
        const fs::path victim = outside.write("victim", "not yours");
        const fs::path file = run.data / DesktopPlugin::kAnalyticsFile;
        if (c.name == std::string("link")) fs::create_symlink(victim, file);
        if (c.name == std::string("pipe")) eng::test::makeFifo(file);
        if (c.name == std::string("folder")) fs::create_directory(file);
        // Noted before the calls, to show afterwards that the obstacle was neither replaced nor
        // removed.
        const std::string kind = kindAt(file);
        // A write to a pipe without a reader can wait forever, so the first attempt is made under
        // the guard, and a hang fails this case instead of stalling the whole run.
        ASSERT_TRUE(eng::test::returnsWithoutHanging([&] {
            eng::LogCapture quiet;
            run.plugin.call("reportToFlurry", {"First"});
        }));
        eng::LogCapture log;
        // Three events give one warning, and it names 'First'. The guard's attempt already sent
        // that event, yet the warning is still expected here, so that attempt does not use up this
        // plug-in's single warning.
        for (const char* event : {"First", "Second", "Third"}) run.plugin.call("reportToFlurry", {event});
        EXPECT_EQ(log.count(LogLevel::Warning, "cannot write the event"), 1);
        EXPECT_EQ(log.count(LogLevel::Warning, "desktop plug-in: cannot write the event 'First' to '" +
                                                   file.string() + "': " + c.why),
                  1);
        EXPECT_EQ(readBytes(victim), "not yours");
        EXPECT_EQ(kindAt(file), kind);
    }
}

TEST(DesktopOutputs, ASharedPairIsNeverWrittenThroughALinkNorReadFromOrWrittenToAPipe) {
    struct Case {
        const char* name;
        bool pictureIsAPipe;      // the picture to share
        const char* keptPlanted;  // at Shares/share-1.png: "link", "pipe" or ""
        const char* warning;
        const char* keptAfter;
    };
    // A planted link is replaced by a real file and the picture is kept, without a warning. A
    // planted pipe stays where it is and the picture is not kept. When the picture itself is a
    // pipe, it is not read, and no copy appears.
    const Case cases[] = {
        {"a link where the picture is kept", false, "link", "", "file"},
        {"a pipe where the picture is kept", false, "pipe", "it is a named pipe", "named pipe"},
        {"a pipe to share", true, "", "it is not a regular file", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginRun run;
        eng::test::TempDir outside;
        const fs::path victim = outside.write("victim", "not yours");
        const fs::path picture = run.data / "Screenshot.png";
        if (c.pictureIsAPipe) {
            eng::test::makeFifo(picture);
        } else {
            run.data.write("Screenshot.png", "a picture");
        }
        const fs::path kept = run.data / DesktopPlugin::kSharesFolder / "share-1.png";
        // Clears the whole shares folder, including a text left by an earlier share, so that the
        // next one is again expected as share-1. remove_all deletes a link itself and not its
        // target, so the victim survives the clearing.
        auto plant = [&] {
            fs::remove_all(kept.parent_path());
            fs::create_directories(kept.parent_path());
            if (c.keptPlanted == std::string("link")) fs::create_symlink(victim, kept);
            if (c.keptPlanted == std::string("pipe")) eng::test::makeFifo(kept);
        };
        plant();
        ASSERT_TRUE(eng::test::returnsWithoutHanging([&] {
            eng::LogCapture quiet;
            run.plugin.call("launchTwitterWithImage", {"text", picture.string()});
        }));
        plant();  // as it was before the guard's run
        eng::LogCapture log;
        run.plugin.call("launchTwitterWithImage", {"text", picture.string()});
        EXPECT_EQ(readBytes(victim), "not yours");
        // Tells replacing the link apart from writing through it: the path must now be a plain
        // file, while the victim above still has its old content.
        EXPECT_EQ(kindAt(kept), c.keptAfter);
        EXPECT_EQ(readBytes(kept.parent_path() / "share-1.txt"), "text") << "the text is kept either way";
        if (*c.warning) {
            EXPECT_TRUE(log.contains(LogLevel::Warning, std::string("cannot keep the shared picture ") +
                                                            picture.string() + ": " + c.warning));
        } else {
            EXPECT_EQ(readBytes(kept), "a picture");
        }
    }
}

// The cap holds: more than a thousand scores leave a board its best thousand, and once full the
// file grows no more.
TEST(DesktopLeaderboardsCap, ManyMoreThanAThousandScoresLeaveABoardItsBestThousand) {
    // The fixed seed gives the same scores in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::int32_t> reported;
    DesktopLeaderboards inMemory{fs::path()};
    for (int i = 0; i < 5000; i++) {
        // Five digits, so every entry takes as many bytes in the file.
        const auto score = static_cast<std::int32_t>(10000 + random() % 90000);
        reported.push_back(score);
        inMemory.report(1, score, "2026-12-23T12:00:00Z");
    }
    // Sorting through reverse iterators puts the highest score first.
    std::sort(reported.rbegin(), reported.rend());
    std::vector<std::int32_t> kept;
    // Asks for 5000 entries, far more than the cap, so the comparison also proves that no more
    // than 1000 are held. `reported` keeps duplicates, so equal scores must each have a place of
    // their own.
    for (const auto& e : inMemory.top(1, 5000)) kept.push_back(e.score);
    EXPECT_EQ(kept, std::vector<std::int32_t>(reported.begin(), reported.begin() + 1000));

    // On disk: a full board, then more scores saved one by one.
    eng::test::TempDir dir;
    const fs::path file = dir / "leaderboards.json";
    nlohmann::json best = nlohmann::json::array();
    for (std::int32_t score : kept) best.push_back({{"score", score}, {"time", "2026-12-23T12:00:00Z"}});
    // Laid out with an indent of two and a closing newline, because the size comparison below
    // holds only if the board is saved in the same form.
    dir.write("leaderboards.json",
              nlohmann::json{{"boards", {{"1", {{"latest", best.back()}, {"best", best}}}}}}.dump(2) + "\n");
    const auto fullSize = fs::file_size(file);
    EXPECT_LT(fullSize, 100u * 1000) << "a full board is about 90 KB";
    DesktopLeaderboards boards(file);
    boards.load();
    // Some of these scores displace the lowest entry and others may change just the latest one.
    // Either way five digits and an equally long time replace the same, so the size must stay put.
    for (int i = 0; i < 50; i++)
        ASSERT_TRUE(
            boards.report(1, static_cast<std::int32_t>(10000 + random() % 90000), "2026-12-23T12:00:00Z"));
    EXPECT_EQ(fs::file_size(file), fullSize);
    // Reads the file with a new object, so the count comes from what was saved and not from
    // memory.
    DesktopLeaderboards again(file);
    again.load();
    EXPECT_EQ(again.top(1, 5000).size(), DesktopLeaderboards::kKeptPerBoard);
}

// What had no bound was the number of boards: one for every board number reported.
TEST(DesktopLeaderboardsCap, BoardsBeyondTheirCapAreNotKept) {
    struct Case {
        const char* name;
        bool fromFile;
    };
    for (const Case& c : {Case{"reported", false}, Case{"in a loaded file", true}}) {
        SCOPED_TRACE(c.name);
        eng::test::TempDir dir;
        const fs::path file = dir / "leaderboards.json";
        // Twenty boards over the limit, so both ways of filling have something to turn away.
        const int boardsAsked = static_cast<int>(DesktopLeaderboards::kMaxBoards) + 20;
        eng::LogCapture log;
        if (c.fromFile) {
            nlohmann::json boards = nlohmann::json::object();
            const nlohmann::json entry = {{"score", 5}, {"time", "t"}};
            // The JSON object sorts its keys as text, with "10" ahead of "2", whatever order they
            // are added in. The boards kept must still be the lowest by number.
            for (int n = boardsAsked; n >= 1; n--)
                boards[std::to_string(n)] = {{"latest", entry}, {"best", nlohmann::json::array({entry})}};
            dir.write("leaderboards.json", nlohmann::json{{"boards", boards}}.dump());
        }
        DesktopLeaderboards boards(c.fromFile ? file : fs::path());
        boards.load();
        if (!c.fromFile)
            for (int n = 1; n <= boardsAsked; n++) boards.report(n, 5, "t");
        const std::vector<int> numbers = boards.boards();
        ASSERT_EQ(numbers.size(), DesktopLeaderboards::kMaxBoards);
        EXPECT_EQ(numbers.front(), 1) << "the lowest numbers, where the game's boards are";
        EXPECT_EQ(numbers.back(), static_cast<int>(DesktopLeaderboards::kMaxBoards));
        // A new board beyond the limit is refused in three visible ways: report() gives false,
        // latest() has nothing, and the log names the score and the board.
        EXPECT_FALSE(boards.report(boardsAsked + 1, 9, "t"));
        EXPECT_FALSE(boards.latest(boardsAsked + 1));
        EXPECT_TRUE(log.contains(LogLevel::Warning,
                                 "the score 9 on board " + std::to_string(boardsAsked + 1) + " is not kept"));
        // The limit concerns new boards. Board 1 already holds a 5, and the 9 reported now becomes
        // its latest score.
        boards.report(1, 9, "t");
        EXPECT_EQ(boards.latest(1)->score, 9) << "a kept board still takes scores";
    }
}

}  // namespace
}  // namespace st
