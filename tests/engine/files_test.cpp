/*
 * Checks a file write that must either replace the whole target or leave it untouched. Each case
 * prepares a fresh folder, calls the write once, and compares the result, the error text and the
 * files on disk.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    // Binary mode keeps line endings from being translated, so the comparison is byte for byte.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FilesTest, AnAtomicWriteReplacesTheWholeFileOrLeavesItAsItWas) {
    // The length is given because the text holds a zero byte; built from the literal alone, the
    // string would end after "new".
    const std::string bytes("new\0bytes\xff\n", 11);
    struct Case {
        const char* name;
        const char* old;  // null: no file yet
        bool blockTemporary;
        const char* folder;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {"a new file", nullptr, false, "", true, ""},
        {"over a longer file", "an older and much longer content than the new bytes", false, "", true, ""},
        {"the temporary name is a folder", "old", true, "", false, "creating '"},
        {"the folder is missing", nullptr, false, "missing/", false, "creating '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir / (std::string(c.folder) + "state.json");
        if (c.old) dir.write("state.json", c.old);
        // A folder under the temporary name makes creating the temporary file fail while the
        // target itself could still be written.
        if (c.blockTemporary) fs::create_directory(dir / "state.json.tmp");
        std::string error;
        // Starts as true, so the failing cases prove that the function sets it to false.
        bool replaced = true;
        EXPECT_EQ(writeFileAtomically(file, bytes, error, &replaced), c.ok) << error;
        EXPECT_EQ(replaced, c.ok);
        if (c.ok) {
            EXPECT_EQ(readBytes(file), bytes);
            // A successful write must not leave its temporary file behind.
            EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find("state.json.tmp"), std::string::npos) << error;
            if (c.old) {
                EXPECT_EQ(readBytes(file), c.old);
            } else {
                EXPECT_FALSE(fs::exists(file));
            }
        }
    }
}

}  // namespace
}  // namespace eng
