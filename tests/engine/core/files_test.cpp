/*
 * Runs the atomic writer and the whole-file reader against real files, links and pipes in
 * temporary folders. The write tests lay out a starting state, make one write, then compare the
 * target's content and its surroundings with what success or failure should leave. Success means
 * the complete new bytes, and failure means the old content, or no file where there was none. The
 * read test covers paths that are not regular files, where a plain read could block or run without
 * end.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using test::readFile;

TEST(FilesTest, AnAtomicWriteReplacesTheWholeFileOrLeavesItAsItWas) {
    // The length is given because the text holds a zero byte, where a plain C string would stop: 3
    // + 1 + 5 + 1 + 1 = 11 bytes.
    const std::string bytes("new\0bytes\xff\n", 11);
    struct Case {
        const char* name;
        const char* old;  // null: no file yet
        bool leftover;    // a folder where the temporary file used to be made
        const char* folder;
        bool sizeLimited;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"a new file", nullptr, false, "", false, true, ""},
        {"over a longer file", "an older and much longer content than the new bytes", false, "", false, true,
         ""},
        {"a leftover at the old temporary name is left alone", "old", true, "", false, true, ""},
        {"the folder is missing", nullptr, false, "missing/", false, false, "creating '"},
        {"the disk takes only 4 bytes", "old", false, "", true, false, "writing '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / (std::string(c.folder) + "state.json");
        if (c.old) dir.write("state.json", c.old);
        if (c.leftover) fs::create_directory(dir / "state.json.tmp");
        std::string error;
        // Starts as true so that a failed write passes only if the writer itself sets it to false.
        bool replaced = true;
        {
            // Scoped to this block so the limit is gone before the files are read back below.
            std::optional<test::FileSizeLimit> limit;
            if (c.sizeLimited) limit.emplace(4);
            EXPECT_EQ(writeFileAtomically(file, bytes, error, &replaced), c.ok) << error;
        }
        EXPECT_EQ(replaced, c.ok);
        if (c.leftover) {
            EXPECT_TRUE(fs::is_directory(dir / "state.json.tmp"));
        }
        std::vector<fs::path> entries;
        if (fs::is_directory(file.parent_path()))
            for (const auto& e : fs::directory_iterator(file.parent_path())) entries.push_back(e.path());
        // One entry for the target if it existed or was written, and one for the planted folder:
        // the leftover case expects 2, the missing folder 0.
        EXPECT_EQ(entries.size(), (c.old || c.ok ? 1u : 0u) + (c.leftover ? 1u : 0u))
            << "no temporary file is left behind";
        if (c.ok) {
            EXPECT_EQ(readFile(file), bytes);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find("state.json.tmp"), std::string::npos) << error;
            if (c.old) {
                EXPECT_EQ(readFile(file), c.old);
            } else {
                EXPECT_FALSE(fs::exists(file));
            }
        }
    }
}

TEST(FilesTest, AnAtomicWriteNeverFollowsALinkPlantedAtATemporaryName) {
    test::TempDir dir, outside;
    const fs::path target = outside.write("victim.txt", "not yours");
    fs::create_directory(dir / "data");
    const fs::path file = dir / "data/prefs.dat";
    // This is the target's name plus ".tmp". A writer that opened that fixed name would write
    // through the link into victim.txt.
    fs::create_symlink(target, dir / "data/prefs.dat.tmp");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(readFile(target), "not yours");
    EXPECT_EQ(readFile(file), "new");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir / "data/prefs.dat.tmp")) << "someone else's link is not removed either";
}

TEST(FilesTest, ReadingANamedPipeOrDeviceFailsAtOnceInsteadOfWaiting) {
    test::TempDir dir;
    ASSERT_TRUE(test::makeFifo(dir / "prefs.dat"));
    // /dev/zero has no end and /dev/null is empty at once, so the refusal has to come from the
    // kind of file, not from what reading it gives.
    const fs::path cases[] = {dir / "prefs.dat", "/dev/zero", "/dev/null"};
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        std::string out, error;
        // The first call only proves that the reader returns; the second one checks its result.
        ASSERT_TRUE(test::returnsWithoutHanging([&] { readWholeFile(file, out, error, 1 << 20); }));
        EXPECT_EQ(readWholeFile(file, out, error, 1 << 20), FileRead::Failed);
        EXPECT_EQ(error, "it is not a regular file");
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace eng
