#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "tests/support/engine_runner.h"
#include "tests/support/hostile_files.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::runEngine;

const std::string kLongName(256, 'a');  // one byte over what a file system allows a name

// The ways of running that use the data folder: a run, a restore and a dump.
struct FolderUse {
    const char* what;
    std::vector<std::string> args;
};

std::vector<FolderUse> usesOf(const std::string& dataDir, const fs::path& dump) {
    return {
        {"a run", {"--headless", "--frames", "1", "--data-dir", dataDir}},
        {"--load-prefs", {"--load-prefs", dump.string(), "--data-dir", dataDir}},
        {"--dump-prefs", {"--dump-prefs", "--data-dir", dataDir}},
    };
}

struct BadFolder {
    const char* what;
    std::string dataDir;
    const char* reason;  // what the run and the restore say after the folder's name
    int dumpExit = 1;    // a dump only reads: a folder it can read is no fault to it
};

// Every way the data folder can be unusable ends the run with 1 and a message naming the folder
// and the reason, never with an uncaught exception (abort, 134).
void expectRefused(const std::vector<BadFolder>& cases, const fs::path& dump,
                   const std::function<bool()>& inChild = {}) {
    for (const BadFolder& c : cases) {
        for (const FolderUse& use : usesOf(c.dataDir, dump)) {
            SCOPED_TRACE(std::string(c.what) + ", " + use.what);
            auto r = test::runProcess(ST_ENGINE_RUNNER, use.args, inChild);
            const bool dump = std::string(use.what) == "--dump-prefs";
            EXPECT_EQ(r.exitCode, dump ? c.dumpExit : 1) << r.output;
            EXPECT_EQ(r.output.find("terminate called"), std::string::npos) << r.output;
            // The dump names the store's file and the system's reason for that.
            if (!dump) {
                EXPECT_NE(r.output.find("'" + c.dataDir + "': " + c.reason), std::string::npos) << r.output;
            } else if (c.dumpExit != 0) {
                EXPECT_NE(r.output.find("'" + c.dataDir), std::string::npos) << r.output;
            }
        }
    }
}

TEST(DataFolder, AFolderTheGameCannotUseStopsItWithOneAndTheReason) {
    test::TempDir dir;
    fs::create_directory_symlink(dir / "loop", dir / "loop");
    dir.write("file", "not a folder");
    const fs::path dump = dir.write("dump.json", R"({"coins": {"slot": "int", "raw": 3}})");
    expectRefused(
        {
            {"a symlink loop", (dir / "loop").string(), "Too many levels of symbolic links"},
            {"a folder below a symlink loop", (dir / "loop" / "data").string(),
             "Too many levels of symbolic links"},
            {"a name over 255 bytes", (dir / kLongName).string(), "File name too long"},
            {"a folder below a name over 255 bytes", (dir / kLongName / "data").string(),
             "File name too long"},
            {"a regular file in its place", (dir / "file").string(), "it is not a folder"},
            {"a folder below a regular file", (dir / "file" / "data").string(), "Not a directory"},
        },
        dump);
    EXPECT_EQ(readFile(dir / "file"), "not a folder");
}

TEST(DataFolder, AFolderWithoutPermissionStopsItWithOneAndTheReason) {
    if (!test::canRunUnprivileged()) GTEST_SKIP() << "running as root with no way to drop its rights";
    test::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    const fs::path dump = dir.write("dump.json", R"({"coins": {"slot": "int", "raw": 3}})");
    fs::create_directory(dir / "closed");
    fs::permissions(dir / "closed", fs::perms::none);
    fs::create_directories(dir / "private" / "data");
    fs::permissions(dir / "private", fs::perms::owner_all);
    fs::create_directory(dir / "read-only");
    fs::permissions(dir / "read-only",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    expectRefused(
        {
            {"a folder it may not open", (dir / "closed").string(), "Permission denied"},
            {"a folder inside one it may not search", (dir / "private" / "data").string(),
             "Permission denied"},
            {"a folder inside one it may not write in", (dir / "read-only" / "data").string(),
             "Permission denied", 0},
        },
        dump, test::dropRootRights);

    // The default data folder of a player whose home folder it may not read.
    auto home = test::runProcess(ST_ENGINE_RUNNER, {"--headless", "--frames", "1"}, [&] {
        ::setenv("HOME", (dir / "private").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        return test::dropRootRights();
    });
    EXPECT_EQ(home.exitCode, 1) << home.output;
    EXPECT_NE(home.output.find("'" + (dir / "private" / ".local/share/stacktumble").string() +
                               "': Permission denied"),
              std::string::npos)
        << home.output;

    auto content = test::runProcess(ST_ENGINE_RUNNER,
                                    {"--headless", "--frames", "1", "--content", (dir / "closed").string(),
                                     "--data-dir", (dir / "data").string()},
                                    test::dropRootRights);
    EXPECT_EQ(content.exitCode, 2) << content.output;
    EXPECT_NE(content.output.find("--content: '" + (dir / "closed").string() +
                                  "' is not a folder that can be read: Permission denied"),
              std::string::npos)
        << content.output;
    fs::permissions(dir / "closed", fs::perms::owner_all);
    fs::permissions(dir / "private", fs::perms::owner_all);
}

// A resource root that is not a folder is a usage error (2) naming it; one the system cannot even
// look at says why.
TEST(DataFolder, ABadContentFolderIsAUsageError) {
    test::TempDir dir;
    fs::create_directory_symlink(dir / "loop", dir / "loop");
    dir.write("file", "");
    struct Case {
        fs::path folder;
        std::string says;
    };
    const Case cases[] = {
        {dir / "missing", "is not a folder"},
        {dir / "file", "is not a folder"},
        {dir / "loop", "is not a folder that can be read: Too many levels of symbolic links"},
        {dir / kLongName, "is not a folder that can be read: File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        auto r = runEngine({"--headless", "--frames", "1", "--content", c.folder.string(), "--data-dir",
                            (dir / "data").string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("--content: '" + c.folder.string() + "' " + c.says), std::string::npos)
            << r.output;
    }
    EXPECT_FALSE(fs::exists(dir / "data")) << "a usage error comes before the data folder is made";
}

TEST(DataFolderLock, OneHolderAtATimeAndTheFileIsNeverTruncated) {
    test::TempDir dir;
    const fs::path file = dir / DataFolderLock::kFileName;
    dir.write(DataFolderLock::kFileName, "left by an earlier game");
    {
        DataFolderLock first = DataFolderLock::take(dir.path().string());
        EXPECT_EQ(first.state(), DataFolderLock::State::Held);
        // A second open of the file is a second taker, in this process too.
        DataFolderLock second = DataFolderLock::take(dir.path().string());
        EXPECT_EQ(second.state(), DataFolderLock::State::InUse);
        EXPECT_FALSE(second.held());
        DataFolderLock moved = std::move(first);
        EXPECT_TRUE(moved.held());
        EXPECT_EQ(DataFolderLock::take(dir.path().string()).state(), DataFolderLock::State::InUse);
    }
    EXPECT_EQ(DataFolderLock::take(dir.path().string()).state(), DataFolderLock::State::Held);
    EXPECT_EQ(readFile(file), "left by an earlier game");

    test::TempDir fresh;
    EXPECT_TRUE(DataFolderLock::take(fresh.path().string()).held());
    EXPECT_TRUE(fs::is_regular_file(fresh / DataFolderLock::kFileName));
}

// Something else in the lock file's place is neither followed, nor waited on, nor replaced: the lock
// is unavailable, with a reason naming the file.
TEST(DataFolderLock, SomethingElseInItsPlaceIsLeftAloneAndNamed) {
    test::TempDir dir, outside;
    const fs::path victim = outside.write("victim", "not the game's");
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a link", [&](const fs::path& at) { fs::create_symlink(victim, at); }, "cannot open the lock file"},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "Is a directory"},
        {"a named pipe", [](const fs::path& at) { test::makeFifo(at); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / c.what;
        fs::create_directory(folder);
        c.make(folder / DataFolderLock::kFileName);
        EXPECT_TRUE(test::returnsWithoutHanging([&] {
            DataFolderLock lock = DataFolderLock::take(folder.string());
            if (lock.state() != DataFolderLock::State::Unavailable) std::_Exit(1);
            if (lock.reason().find("'" + (folder / DataFolderLock::kFileName).string() + "'") ==
                    std::string::npos ||
                lock.reason().find(c.says) == std::string::npos)
                std::_Exit(2);
        }));
    }
    EXPECT_EQ(readFile(victim), "not the game's");
}

// While another holds the folder, a start says so and leaves everything as it was: the store, a
// save another process is writing at that moment; a dump still reads the store, a restore is
// refused. Once the holder lets go, a start runs and clears the leftover.
TEST(DataFolderLock, AStartOnAFolderInUseRefusesAndTouchesNothing) {
    test::TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directory(data);
    {
        PrefStore store(data / "prefs.dat");
        store.setInt("coins", 120);
        ASSERT_TRUE(store.flush());
    }
    const std::string stored = readFile(data / "prefs.dat");
    const fs::path saving = data / "prefs.dat.tmp-0123456789ab";
    std::filesystem::copy_file(data / "prefs.dat", saving);
    const fs::path dump = dir.write("dump.json", R"({"coins": {"slot": "int", "raw": 3}})");
    test::DemoContent content(dir);
    const std::vector<std::string> start =
        content.args({"--headless", "--scene", "Basics", "--frames", "2", "--data-dir", data.string()});
    {
        DataFolderLock holder = DataFolderLock::take(data.string());
        ASSERT_TRUE(holder.held());

        auto second = runEngine(start);
        EXPECT_EQ(second.exitCode, 1) << second.output;
        EXPECT_NE(second.output.find("StackTumble is already running with this data folder (" +
                                     data.string() + ")"),
                  std::string::npos)
            << second.output;
        EXPECT_EQ(second.output.find("removed"), std::string::npos) << second.output;
        EXPECT_TRUE(fs::exists(saving)) << "the save another process is writing stays";

        // A window's start opens no log file either. Without a display its message box cannot show,
        // so nothing waits for a player to close it.
        auto windowed = test::runProcess(ST_ENGINE_RUNNER, {"--data-dir", data.string()}, [] {
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            return true;
        });
        EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
        EXPECT_NE(windowed.output.find("already running with this data folder"), std::string::npos)
            << windowed.output;
        EXPECT_FALSE(fs::exists(data / "stacktumble.log"));

        auto dumped = runEngine({"--dump-prefs", "--data-dir", data.string()});
        EXPECT_EQ(dumped.exitCode, 0) << dumped.output;
        EXPECT_NE(dumped.output.find("\"raw\": 120"), std::string::npos) << dumped.output;

        auto restore = runEngine({"--load-prefs", dump.string(), "--data-dir", data.string()});
        EXPECT_EQ(restore.exitCode, 1) << restore.output;
        EXPECT_NE(restore.output.find("already running with this data folder"), std::string::npos)
            << restore.output;
        EXPECT_FALSE(fs::exists(data / "prefs.dat.before-load"));
        EXPECT_EQ(readFile(data / "prefs.dat"), stored);
    }
    auto alone = runEngine(start);
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
    EXPECT_FALSE(fs::exists(saving)) << "with the lock held, a leftover is no one's";
    EXPECT_EQ(readFile(data / "prefs.dat"), stored);
}

// A dump reads a damaged store without moving it: the game that owns the folder does that.
TEST(DataFolder, ADumpLeavesADamagedStoreWhereItIs) {
    test::TempDir dir;
    dir.write("prefs.dat", "STPF damaged");
    auto r = runEngine({"--dump-prefs", "--data-dir", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("is corrupt"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("left as it is"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(dir / "prefs.dat"), "STPF damaged");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.dat"});
}

}  // namespace
}  // namespace eng
