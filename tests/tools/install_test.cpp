/*
 * Installs the build once into a temporary prefix and checks the result as a player or a package
 * would meet it. The install runs in the suite's set-up, and a test's own set-up asserts that it
 * succeeded, so a failed install shows its log instead of a trail of missing files. The tests then
 * start the installed program, walk its content folder, match packs to pictures and read the
 * desktop files. They share one prefix, so a test that alters a file there has to put it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/atlas.h"
#include "tests/support/process.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using eng::test::readFile;
using eng::test::runProcess;

const char* const kAppId = "com.stacktumble.game";

// A program found on PATH, or "" when there is none.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // The test is <= so that an empty last piece is tried too. "/a:/b" gives "/a" with end 2, then
    // "/b" with end 5, and stops at 6. An empty piece leaves the bare name, which is looked up in
    // the current folder.
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        at = end + 1;
    }
    return {};
}

// One `cmake --install` of this build into a temporary prefix, shared by the suite: the installed game
// is run from a working folder of its own, so nothing in it is found relative to the source tree.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder has to exist before prefix() is called on the next line, since prefix() goes
        // through root_.
        root_ = std::make_unique<eng::test::TempDir>();
        auto r = runProcess(ST_CMAKE_COMMAND, {"--install", ST_BINARY_DIR, "--prefix", prefix().string()});
        installLog_ = r.output;
        // The result is only recorded here; SetUp turns it into a failure for each test.
        installed_ = r.exitCode == 0;
    }
    // Ends the folder's life with the suite instead of leaving it to the destruction of statics at
    // program exit.
    static void TearDownTestSuite() { root_.reset(); }
    // A fatal failure in SetUp keeps the test's body from running, so the bodies may rely on a
    // finished install.
    void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

    static fs::path prefix() { return root_->path() / "prefix"; }
    static fs::path content() { return prefix() / "share/stacktumble"; }

    // The installed program, started in a folder that holds nothing of the game.
    static eng::test::ProcessResult play(std::vector<std::string> args) {
        const fs::path elsewhere = root_->path() / "elsewhere";
        fs::create_directories(elsewhere);
        // Every run in the suite shares this data folder, which lies in the temporary root beside
        // the prefix.
        args.insert(args.end(), {"--data-dir", (root_->path() / "data").string()});
        return runProcess((prefix() / "bin/stacktumble").string(), args,
                          [elsewhere] { return chdir(elsewhere.c_str()) == 0; });
    }

    static inline std::unique_ptr<eng::test::TempDir> root_;
    static inline std::string installLog_;
    static inline bool installed_ = false;
};

TEST_F(InstalledGame, StartsHeadlessFromItsPrefixAndReadsOnlyTheContentThere) {
    auto r = play({"--headless", "--frames", "60"});
    EXPECT_EQ(r.exitCode, 0) << r.output;

    // A broken scene in the prefix stops the run, although the tree it was built from holds a good one.
    const fs::path title = content() / "Scenes/Title.json";
    const std::string good = readFile(title);
    // An empty text would mean there is nothing to put back after the scene is broken.
    ASSERT_FALSE(good.empty());
    // The unnamed stream is destroyed at the end of the statement, so the broken text is in the
    // file before the game starts.
    std::ofstream(title, std::ios::trunc) << "{";
    r = play({"--headless", "--frames", "60"});
    // Restored right after the run and before its result is judged, because other tests use the
    // same prefix.
    std::ofstream(title, std::ios::trunc) << good;
    EXPECT_NE(r.exitCode, 0) << r.output;
    // The message must hold the full path in the prefix, which shows that this copy was the one
    // read.
    EXPECT_NE(r.output.find(title.string()), std::string::npos) << r.output;
}

TEST_F(InstalledGame, HoldsOnlyWhatTheGameReadsAtRunTime) {
    const std::set<std::string> kinds = {".json", ".png", ".stpx", ".wav"};
    std::set<std::string> folders;
    for (const auto& e : fs::recursive_directory_iterator(content())) {
        const std::string rel = fs::relative(e.path(), content()).generic_string();
        if (e.is_directory()) continue;
        EXPECT_TRUE(kinds.count(e.path().extension().string())) << rel << " is not content the game loads";
        // "Audio/BGM/BGM_Title.wav" gives "Audio". A file at the top has no slash, so find returns
        // npos and the whole name is kept; that is how "build.json" gets into the set.
        folders.insert(rel.substr(0, rel.find('/')));
    }
    // The baker's recipes and record, and the level tools' solutions, stay in the build.
    EXPECT_EQ(folders, (std::set<std::string>{"Atlas", "Audio", "Data", "Prefab", "Scenes", "Select",
                                              "Textures", "build.json"}));
    // The set above shows only that a folder holds some file, so a few files are asked for by
    // name.
    for (const char* file :
         {"Atlas/Atlas_001.stpx", "Audio/BGM/BGM_Title.wav", "Select/select_challenge.png"})
        EXPECT_TRUE(fs::is_regular_file(content() / file)) << file;
}

// A package keeps file times in whole seconds; a pack whose PNG's time it does not name is ignored.
TEST_F(InstalledGame, EveryPictureHasAPackThatAPackageKeepsValid) {
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(content())) {
        if (e.path().extension() != ".png") continue;
        ++pictures;
        fs::path pack = e.path();
        pack.replace_extension(".stpx");
        const std::string bytes = readFile(pack);
        // The two copies below read bytes 16 to 31, so a shorter pack has to stop the test here.
        ASSERT_GE(bytes.size(), 32u) << pack;
        std::uint64_t size;
        std::int64_t time;
        std::memcpy(&size, bytes.data() + 16, 8);
        std::memcpy(&time, bytes.data() + 24, 8);
        const auto pngTime = fs::last_write_time(e.path());
        EXPECT_EQ(size, fs::file_size(e.path())) << pack;
        // Compares raw ticks of the file clock, so the pack must hold the time in that clock's own
        // unit and epoch.
        EXPECT_EQ(time, pngTime.time_since_epoch().count()) << pack;
        // A time of 10.5 s floors to 10 s and fails. Stored in whole seconds it would lose the
        // half, and the pack would no longer name its picture's time.
        EXPECT_EQ(pngTime, std::chrono::floor<std::chrono::seconds>(pngTime)) << e.path();
    }
    // Without this, a folder with no pictures would pass, since the loop would check nothing.
    EXPECT_GT(pictures, 10);
}

TEST_F(InstalledGame, DesktopFindsTheEntryIconsMetainfoAndManual) {
    const fs::path share = prefix() / "share";
    for (int size : {48, 64, 128, 256, 512}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        int w = 0, h = 0;
        EXPECT_TRUE(
            eng::readPngSize(share / "icons/hicolor" / dir / "apps" / (std::string(kAppId) + ".png"), w, h))
            << dir;
        EXPECT_EQ(w, size) << dir;
        EXPECT_EQ(h, size) << dir;
    }
    const std::string svg = readFile(share / "icons/hicolor/scalable/apps" / (std::string(kAppId) + ".svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos) << "the scalable icon holds a bitmap";

    const std::string entry = readFile(share / "applications" / (std::string(kAppId) + ".desktop"));
    // The line breaks on both sides make this match a whole line, so an Exec with further
    // arguments does not pass.
    EXPECT_NE(entry.find("\nExec=stacktumble\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find(std::string("\nIcon=") + kAppId + "\n"), std::string::npos) << entry;
    const std::string metainfo = readFile(share / "metainfo" / (std::string(kAppId) + ".metainfo.xml"));
    EXPECT_NE(metainfo.find(std::string("<release version=\"") + ST_VERSION + "\""), std::string::npos);
    EXPECT_EQ(metainfo.find('@'), std::string::npos) << "a placeholder was left unfilled";
    const std::string changelog = readFile(share / "doc/stacktumble/changelog");
    // The text must start with this version, so an entry further down does not count.
    EXPECT_TRUE(changelog.starts_with(std::string("stacktumble (") + ST_VERSION + ")"))
        << changelog.substr(0, 80);
    EXPECT_FALSE(readFile(share / "doc/stacktumble/copyright").empty());

    // Every option of --help is in the manual page (roff writes a hyphen as \-).
    const std::string manual = readFile(share / "man/man6/stacktumble.6");
    EXPECT_NE(manual.find(std::string("\"StackTumble ") + ST_VERSION + "\""), std::string::npos);
    auto help = play({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.output;
    const std::regex option("--[a-z][a-z-]*");
    int options = 0;
    // The iterator points into help.output and option, so both are named objects that outlive the
    // loop.
    for (std::sregex_iterator it(help.output.begin(), help.output.end(), option), end; it != end; ++it) {
        ++options;
        // Turns "--data-dir" into "\-\-data\-dir", the spelling searched for in the manual.
        const std::string roff = std::regex_replace(it->str(), std::regex("-"), "\\-");
        EXPECT_NE(manual.find(roff), std::string::npos) << it->str() << " is not in the manual page";
    }
    EXPECT_GT(options, 15);
}

TEST_F(InstalledGame, ValidatorsAcceptTheDesktopEntryAndMetainfo) {
    const std::string desktopValidate = onPath("desktop-file-validate"), appstream = onPath("appstreamcli");
    // Both tools are needed; if either is missing the test is skipped, not failed.
    if (desktopValidate.empty() || appstream.empty())
        GTEST_SKIP()
            << "desktop-file-validate or appstreamcli is missing (scripts/install-deps installs them)";
    const fs::path share = prefix() / "share";
    auto r =
        runProcess(desktopValidate, {(share / "applications" / (std::string(kAppId) + ".desktop")).string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Any output at all fails here, so a remark that leaves the exit code at 0 is caught as well.
    EXPECT_EQ(r.output, "");
    r = runProcess(appstream, {"validate", "--no-net",
                               (share / "metainfo" / (std::string(kAppId) + ".metainfo.xml")).string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Warnings and errors are looked for in the text too, whatever the exit code says.
    EXPECT_EQ(r.output.find("W:"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("E:"), std::string::npos) << r.output;
}

}  // namespace
