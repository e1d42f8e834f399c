/*
 * Checks what a PrefStore reports when a save fails. The first test covers the plain mapping from
 * an error number to a reason and its name; the other two drive a store through set calls and
 * flush(), then read the result back from lastSave(), lastFailure() and the counters. Those
 * counters build up over the flushes of one store, so the expected totals depend on the order of
 * the steps within a test. Each flush meant to fail runs inside its own LogCapture scope.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/prefs/save_outcome.h"
#include "tests/support/read_file.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::SmallDisk;
using test::TempDir;

TEST(SaveFailureTest, EachErrorNumberGivesTheReasonThePlayerIsTold) {
    struct Case {
        int cause;
        SaveFailure failure;
        const char* name;
    };
    // Several causes share one reason, and a value with no reason of its own falls to Other. That
    // includes 0: asking for the reason of cause 0 gives Other, not None.
    const Case cases[] = {
        {ENOSPC, SaveFailure::DiskFull, "disk full"},
        {EDQUOT, SaveFailure::DiskFull, "disk full"},
        {EROFS, SaveFailure::ReadOnly, "read-only"},
        {EACCES, SaveFailure::ReadOnly, "read-only"},
        {EPERM, SaveFailure::ReadOnly, "read-only"},
        {EIO, SaveFailure::Other, "other"},
        {ENOENT, SaveFailure::Other, "other"},
        {EISDIR, SaveFailure::Other, "other"},
        {EEXIST, SaveFailure::Other, "other"},
        {0, SaveFailure::Other, "other"},
        {-1, SaveFailure::Other, "other"},
        {1 << 20, SaveFailure::Other, "other"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(saveFailureOf(c.cause), c.failure) << c.cause;
        // STREQ compares the characters, where EXPECT_EQ on two const char* would compare
        // addresses. The cause is streamed because every row fails at the same line.
        EXPECT_STREQ(saveFailureName(saveFailureOf(c.cause)), c.name) << c.cause;
    }
    // No row above yields None, so its name is checked separately.
    EXPECT_STREQ(saveFailureName(SaveFailure::None), "none");
}

// Failures a disk of any kind can show: each is counted under its reason, the last one is kept
// after a save that works, and the changes stay unsaved until then.
TEST(SaveFailureTest, TheStoreKeepsTheOutcomeOfEveryFlush) {
    TempDir dir;
    // The parent directory does not exist yet, which is what makes the first flush fail with
    // ENOENT.
    PrefStore store(dir / "missing" / "prefs.dat");
    EXPECT_TRUE(store.lastSave().saved) << "nothing failed before the first flush";
    EXPECT_EQ(store.saveCount(), 0);

    store.setInt("coins", 5);
    {
        LogCapture log;
        EXPECT_FALSE(store.flush());
        // An ASSERT, because records()[0] below needs a record to be there.
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].level, LogLevel::Error);
        EXPECT_EQ(store.lastSave().error, log.records()[0].message) << "the outcome says what the log says";
    }
    EXPECT_FALSE(store.lastSave().saved);
    EXPECT_EQ(store.lastSave().failure, SaveFailure::Other);
    EXPECT_EQ(store.lastSave().cause, ENOENT);
    EXPECT_NE(store.lastSave().error.find("No such file or directory"), std::string::npos)
        << store.lastSave().error;
    EXPECT_TRUE(store.hasUnsavedChanges());

    // Nothing is set again after this, so the next flush has only the change left over from the
    // failed one to write.
    fs::create_directory(dir / "missing");
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.lastSave().saved);
    EXPECT_EQ(store.lastSave().failure, SaveFailure::None);
    EXPECT_EQ(store.lastSave().cause, 0);
    EXPECT_TRUE(store.lastSave().error.empty());
    EXPECT_EQ(store.lastFailure().cause, ENOENT) << "the last failure is kept";
    // Attempts are counted, not successes: one failed flush and one that worked make 2.
    EXPECT_EQ(store.saveCount(), 2);
    EXPECT_EQ(store.failedSaves(), 1);
    EXPECT_EQ(store.failedSaves(SaveFailure::Other), 1);
    EXPECT_EQ(store.failedSaves(SaveFailure::DiskFull), 0);

    // Refusals of the store's own carry no system error.
    PrefStore noFile{fs::path()};
    {
        LogCapture quiet;
        EXPECT_FALSE(noFile.flush());
    }
    EXPECT_EQ(noFile.lastSave().failure, SaveFailure::Other);
    // A cause of 0 therefore does not mean success; saved and failure tell that.
    EXPECT_EQ(noFile.lastSave().cause, 0);

    // A new file starts a new count.
    store.useFile(dir / "other.dat");
    EXPECT_EQ(store.saveCount(), 0);
    EXPECT_EQ(store.failedSaves(), 0);
    EXPECT_TRUE(store.lastFailure().saved);
}

// On a real full disk and a real read-only one: the reason, the cause, the old file byte for byte,
// and the save that works once there is room again.
TEST(SaveFailureTest, AFullDiskAndAReadOnlyOneAreToldApartAndTheOldFileStaysWhole) {
    TempDir dir;
    fs::create_directory(dir / "disk");
    std::string skipped;
    // An ASSERT that fails inside the lambda leaves only the lambda, so the outcome has to come
    // back through the return value.
    bool passed = SmallDisk::run(
        dir / "disk", 64 * 1024,
        [](const SmallDisk& disk) {
            PrefStore store(disk / "prefs.dat");
            store.setInt("coins", 10);
            ASSERT_TRUE(store.flush());
            const std::string before = readFile(disk / "prefs.dat");
            // An empty string here would make the later comparisons with the old file prove
            // little.
            ASSERT_FALSE(before.empty());

            ASSERT_TRUE(disk.fill());
            store.setInt("coins", 20);
            store.setString("big", std::string(8192, 'x'));
            {
                LogCapture log;
                EXPECT_FALSE(store.flush());
                EXPECT_TRUE(log.contains(LogLevel::Error, "No space left on device"));
            }
            EXPECT_EQ(store.lastSave().failure, SaveFailure::DiskFull);
            EXPECT_EQ(store.lastSave().cause, ENOSPC);
            EXPECT_EQ(readFile(disk / "prefs.dat"), before) << "the old store stays as it was";

            // The disk is still full at this point, yet the expected reason changes to ReadOnly.
            ASSERT_TRUE(disk.setReadOnly(true));
            {
                LogCapture log;
                EXPECT_FALSE(store.flush());
            }
            EXPECT_EQ(store.lastSave().failure, SaveFailure::ReadOnly);
            EXPECT_EQ(store.lastSave().cause, EROFS);
            EXPECT_EQ(readFile(disk / "prefs.dat"), before);

            // Write access comes back first, as files cannot be removed from a read-only file
            // system.
            ASSERT_TRUE(disk.setReadOnly(false));
            ASSERT_TRUE(disk.free());
            EXPECT_TRUE(store.flush()) << store.lastSave().error;
            // A second store has to take the value from the file, so 20 shows what was written
            // rather than what the first store holds in memory.
            PrefStore reread(disk / "prefs.dat");
            ASSERT_TRUE(reread.load());
            EXPECT_EQ(reread.getInt("coins"), 20);
            EXPECT_EQ(store.failedSaves(), 2);
            EXPECT_EQ(store.failedSaves(SaveFailure::DiskFull), 1);
            EXPECT_EQ(store.failedSaves(SaveFailure::ReadOnly), 1);
            // Four flushes: 10 saved, disk full, read-only, then 20 saved.
            EXPECT_EQ(store.saveCount(), 4);
        },
        skipped);
    // Tested before passed, since a run without a disk has checked nothing; GTEST_SKIP returns
    // from the test.
    if (!skipped.empty()) GTEST_SKIP() << "no small disk can be mounted here: " << skipped;
    EXPECT_TRUE(passed) << "the checks on the small disk failed (their messages are above)";
}

}  // namespace
}  // namespace eng
