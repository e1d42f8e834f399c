/*
 * Tests what the output writers do when something unexpected already sits at the output's name,
 * and how append files and the log keep their size bounded. The first two tests plant files,
 * links, pipes, devices and folders and expect a refusal with a reason, or a write that leaves a
 * linked victim file alone. The atomic writer replaces a link, while the append file refuses it.
 * The remaining tests follow an append file as it fills up, moves its content to an older part and
 * fails, first directly and then through the log built on the same scheme.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/append_file.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tests/support/hostile_files.h"
#include "tests/support/hostile_outputs.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// Counts the folder's direct entries of whatever kind, a link as one, so a temporary file left
// behind raises the number.
std::size_t entriesIn(const fs::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) n++;
    return n;
}

// What a case puts where an output goes.
enum class Planted {
    Nothing,
    File,
    LinkToFile,
    DanglingLink,
    Pipe,
    LinkToPipe,
    Device,
    LinkToDevice,
    Folder
};

// Plants `what` at `dir/out`; `victim` is a file outside that a link points to.
fs::path plant(const test::TempDir& dir, Planted what, const fs::path& victim) {
    const fs::path out = dir / "out";
    switch (what) {
        case Planted::Nothing: break;
        case Planted::File: dir.write("out", "old"); break;
        case Planted::LinkToFile: fs::create_symlink(victim, out); break;
        // Nothing is created at "nowhere", so the link has no target.
        case Planted::DanglingLink: fs::create_symlink(dir / "nowhere", out); break;
        case Planted::Pipe: test::makeFifo(out); break;
        case Planted::LinkToPipe:
            test::makeFifo(dir / "pipe");
            fs::create_symlink(dir / "pipe", out);
            break;
        case Planted::Device: {
            // The returned path equals `out` only where a device could be made there; otherwise it
            // names an existing device elsewhere.
            fs::path device = test::makeDevice(dir, "out", 7);
            // Without root the system's own stands in, through a link an atomic write would replace.
            if (device != out) fs::create_symlink(device, out);
            break;
        }
        case Planted::LinkToDevice: fs::create_symlink(test::makeDevice(dir, "device", 3), out); break;
        case Planted::Folder: fs::create_directory(out); break;
    }
    return out;
}

TEST(OutputFiles, AnAtomicWriteReplacesAFileOrALinkAndLeavesAPipeADeviceOrAFolderAsTheyAre) {
    struct Case {
        Planted planted;
        bool written;
        const char* error;  // when not written
        const char* after;  // what is at the name afterwards
    };
    // Only root can create a device, so without it the Device case meets a link to one and expects
    // other texts.
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {Planted::Nothing, true, "", "file"},
        {Planted::File, true, "", "file"},
        {Planted::LinkToFile, true, "", "file"},  // the link goes, what it points to stays
        {Planted::DanglingLink, true, "", "file"},
        {Planted::Pipe, false, "it is a named pipe", "named pipe"},
        {Planted::LinkToPipe, false, "it is a link to a named pipe", "link"},
        {Planted::Device, false, root ? "it is a device" : "it is a link to a device",
         root ? "device" : "link"},
        {Planted::LinkToDevice, false, "it is a link to a device", "link"},
        {Planted::Folder, false, "it is a folder", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.planted));
        test::TempDir dir, outside;
        const fs::path victim = outside.write("victim.txt", "not yours");
        const fs::path out = plant(dir, c.planted, victim);
        // Counted after planting, because some cases put a second entry, such as the pipe behind a
        // link, into the same folder.
        const std::size_t before = entriesIn(dir.path());
        // The check made up front and the writer's own error must give the same reason, word for
        // word.
        EXPECT_EQ(whyNotReplaceable(out), c.error);
        std::string error;
        // This call shows that the writer does not block on a pipe. The next one repeats the write
        // for its result, so a second write must succeed or be refused just as the first was.
        ASSERT_TRUE(test::returnsWithoutHanging([&] { writeFileAtomically(out, "new", error); }));
        EXPECT_EQ(writeFileAtomically(out, "new", error), c.written) << error;
        EXPECT_EQ(test::kindAt(out), c.after);
        EXPECT_EQ(readFile(victim), "not yours");
        if (c.written) {
            EXPECT_EQ(readFile(out), "new");
        } else {
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(entriesIn(dir.path()), before) << "no temporary file is left behind";
        }
    }
}

TEST(OutputFiles, AnAppendFileTakesOnlyARegularFileAndNeverWaits) {
    struct Case {
        Planted planted;
        const char* error;  // "" when it opens
    };
    // Appending through a link would change the file behind it, so links are refused whatever they
    // point to, even a regular file. A device itself is checked after the loop, since planting one
    // without root gives a link.
    const Case cases[] = {
        {Planted::Nothing, ""},
        {Planted::File, ""},
        {Planted::LinkToFile, "it is a link"},
        {Planted::DanglingLink, "it is a link"},
        {Planted::Pipe, "it is a named pipe"},
        {Planted::LinkToPipe, "it is a link"},
        {Planted::LinkToDevice, "it is a link"},
        {Planted::Folder, "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.planted));
        test::TempDir dir, outside;
        const fs::path victim = outside.write("victim.txt", "not yours");
        const fs::path out = plant(dir, c.planted, victim);
        const std::string kindBefore = test::kindAt(out);
        EXPECT_EQ(whyNotAppendable(out), c.error);
        // Only opens and writes nothing, so the content check below still sees exactly one added
        // line.
        ASSERT_TRUE(test::returnsWithoutHanging([&] {
            AppendFile file(out, 1024);
            std::string error;
            file.open(error);
        }));
        AppendFile file(out, 1024);
        std::string error;
        // append() is called without open() and opens the file itself, so a refusal has to come
        // back through its result and error. `!*c.error` is true for an empty error text.
        EXPECT_EQ(file.append("line\n", error), !*c.error) << error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(readFile(victim), "not yours");
        if (*c.error) {
            EXPECT_FALSE(file.isOpen());
            EXPECT_EQ(test::kindAt(out), kindBefore) << "left as it was";
        } else {
            // Existing content is kept and the line goes straight after it, giving "oldline\n".
            EXPECT_EQ(readFile(out), std::string(c.planted == Planted::File ? "old" : "") + "line\n");
        }
    }
    // A device itself, where only root can make one: refused before it is opened at all.
    test::TempDir dir;
    // Without root this is a device of the system's own, reached by its real path, so the same
    // error is expected either way.
    const fs::path device = test::makeDevice(dir, "device", 3);
    EXPECT_EQ(whyNotAppendable(device), "it is a device");
    AppendFile file(device, 1024);
    std::string error;
    EXPECT_FALSE(file.open(error));
    EXPECT_EQ(error, "it is a device");
    EXPECT_EQ(test::kindAt(device), "device");
}

TEST(AppendFile, KeepsTheNewestLinesWithinTwiceItsCap) {
    struct Case {
        const char* name;
        // The limit for each of the two files, which is why together they stay within twice the
        // cap unless a single write is larger.
        std::uint64_t cap;
        const char* existing;  // in the file before it opens; null: no file
        const char* older;     // in "<file>.1" before; null: none
        std::vector<std::string> writes;
        std::string file, olderAfter;  // what the two hold at the end ("-" for no .1)
    };
    // With a cap of 4, "a\n" and "b\n" fill the file exactly; "c\n" would make 6, so the file
    // moves to ".1" and a new one starts. In the five-write row this happens at "3\n" and again at
    // "5\n", where "3\n4\n" replaces the older "1\n2\n". Lines stay whole: 8 bytes plus 4 exceed
    // 10, so "abc\n" goes entirely into the new file.
    const Case cases[] = {
        {"below the cap nothing moves", 100, nullptr, nullptr, {"a\n", "b\n"}, "a\nb\n", "-"},
        {"exactly the cap still fits", 4, nullptr, nullptr, {"a\n", "b\n"}, "a\nb\n", "-"},
        {"a write past the cap starts the file anew",
         4,
         nullptr,
         nullptr,
         {"a\n", "b\n", "c\n"},
         "c\n",
         "a\nb\n"},
        {"only the newest two parts are kept",
         4,
         nullptr,
         nullptr,
         {"1\n", "2\n", "3\n", "4\n", "5\n"},
         "5\n",
         "3\n4\n"},
        {"an older part is replaced", 4, "aaaa", "ancient", {"b\n"}, "b\n", "aaaa"},
        {"a file already at its cap moves when opened", 4, "full", nullptr, {}, "", "full"},
        {"a write larger than the cap fills a new file alone",
         4,
         "ab",
         nullptr,
         {"0123456789\n"},
         "0123456789\n",
         "ab"},
        {"lines are never cut between the two", 10, "12345678", nullptr, {"abc\n"}, "abc\n", "12345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path path = dir / "events.jsonl";
        if (c.existing) dir.write("events.jsonl", c.existing);
        if (c.older) dir.write("events.jsonl.1", c.older);
        AppendFile file(path, c.cap);
        EXPECT_EQ(file.olderFile(), dir / "events.jsonl.1");
        std::string error;
        // Opened explicitly because one row has no writes: a file already at its cap must move at
        // this point.
        ASSERT_TRUE(file.open(error)) << error;
        for (const std::string& w : c.writes) ASSERT_TRUE(file.append(w, error)) << error;
        EXPECT_EQ(readFile(path), c.file);
        // size() covers the current file only, not the older part.
        EXPECT_EQ(file.size(), c.file.size());
        EXPECT_EQ(fs::exists(file.olderFile()) ? readFile(file.olderFile()) : "-", c.olderAfter);
    }
}

TEST(AppendFile, AWriteThatFailsClosesTheFileAndSaysWhy) {
    struct Case {
        const char* name;
        std::uint64_t cap;
        bool fullDisk;
        bool olderIsAFolder;
        const char* error;
    };
    // After "first\n" (6 bytes), "second\n" (7) would make 13. That passes the disk limit of 8 in
    // one row and the cap of 8 in the other, where the file must then move to a name taken by a
    // folder.
    const Case cases[] = {
        {"the disk is full", 1024, true, false, "File too large"},
        {"the older part cannot be moved aside", 8, false, true, "cannot move it to '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path path = dir / "run.log";
        if (c.olderIsAFolder) dir.write("run.log.1/inside", "");
        AppendFile file(path, c.cap);
        std::string error;
        ASSERT_TRUE(file.append("first\n", error)) << error;
        {
            // Set only after the first line is written, so that the second append is the one that
            // fails.
            std::optional<test::FileSizeLimit> limit;
            if (c.fullDisk) limit.emplace(8);
            EXPECT_FALSE(file.append("second\n", error));
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_FALSE(file.isOpen());
        // Only the first 6 bytes are compared, because part of the second line may have reached
        // the disk before the limit.
        EXPECT_EQ(readFile(path).substr(0, 6), "first\n") << "what was written stays";
    }
}

// Returns the lines without their line ends; a file that cannot be opened gives an empty list.
std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LogFile, StaysWithinTwiceItsCapAndKeepsTheNewestLines) {
    test::TempDir dir;
    const std::string path = (dir / "run.log").string();
    // A log from earlier runs, already past the cap: moved aside when the log opens.
    dir.write("run.log", std::string(5000, 'x') + "\n");
    std::string error;
    ASSERT_TRUE(Log::openFile(path, error, 4096)) << error;
    // The old log is 5001 bytes and moves as a whole, so the older part may exceed the cap until
    // the run's own output replaces it.
    EXPECT_EQ(linesOf(path + ".1"), std::vector<std::string>{std::string(5000, 'x')});
    // The setting is shared by the whole process, so it is put back after the loop.
    Log::setStderr(false);
    for (int i = 0; i < 1000; i++) Log::info("line " + std::to_string(i));
    Log::setStderr(true);
    // Closed before the sizes and lines are read, so the files no longer change.
    Log::closeFile();
    EXPECT_LE(fs::file_size(path), 4096u);
    EXPECT_LE(fs::file_size(path + ".1"), 4096u);
    const std::vector<std::string> older = linesOf(path + ".1"), newer = linesOf(path);
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back(), "INFO line 999");
    // The two follow on from each other: the newest lines of the run, none lost between them.
    const int firstKept = std::stoi(older.front().substr(10));
    EXPECT_EQ(older.size() + newer.size(), static_cast<std::size_t>(1000 - firstKept));
    // The move to the older part must not drop the line that triggered it.
    EXPECT_EQ(std::stoi(newer.front().substr(10)), std::stoi(older.back().substr(10)) + 1);
}

TEST(LogFile, ALineThatCannotBeWrittenClosesTheFileWithOneWarning) {
    test::TempDir dir;
    const std::string path = (dir / "run.log").string();
    std::string error;
    ASSERT_TRUE(Log::openFile(path, error)) << error;
    LogCapture log;
    {
        // Each line takes 58 bytes with its "INFO " prefix and line end, so the first fits into 64
        // and the second does not.
        test::FileSizeLimit fullDisk(64);
        for (int i = 0; i < 10; i++)
            Log::info("a line long enough to fill the little that is left " + std::to_string(i));
    }
    // The limit is lifted by now, so this line is missing from the file only because the earlier
    // failure closed it.
    Log::info("after the disk has room again");
    Log::closeFile();
    // Nine of the ten lines do not fit, but the first failure closes the file, so the later ones
    // bring no further warnings.
    EXPECT_EQ(log.count(LogLevel::Warning, "cannot write the log file '" + path + "': File too large"), 1);
    EXPECT_EQ(readFile(path).find("after the disk"), std::string::npos) << "the file stays closed";
}

}  // namespace
}  // namespace eng
