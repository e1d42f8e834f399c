#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/support/run_game.h"
#include "tests/support/temp_dir.h"

namespace st::test {
namespace {

using eng::test::spawnGame;
namespace fs = std::filesystem;

// The plays stored in `data`, read as a player's backup would be (--dump-prefs, which takes no
// lock); -1 when the dump fails.
int storedPlays(const std::string& data) {
    auto r = eng::test::runGame({"--dump-prefs", "--data-dir", data});
    if (r.exitCode != 0) return -1;
    auto json = nlohmann::json::parse(r.output, nullptr, false);
    if (json.is_discarded()) return -1;
    auto it = json.find("PLAY_COUNT_KEY");
    return it == json.end() ? 0 : it->value("raw", 0);
}

// Waits until `done` holds, checking every 20 ms; false if it never does. Only a hang guard: a game
// that plays reaches each point in a fraction of a second.
bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        usleep(20000);
    }
    return false;
}

void killHard(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Two games on one data folder saved each their own memory of the store over the other's, so one's
// plays and purchases vanished, and the second's start deleted the save the first was writing. Now
// the second refuses and leaves everything to the first, which plays and saves on; a first game
// killed with SIGKILL leaves its lock file behind, and that blocks no one.
TEST(OneGamePerFolder, ASecondGameRefusesAndTheFirstKeepsItsStoreAndGoesOnSaving) {
    eng::test::TempDir dir;
    const std::string data = (dir / "data").string();
    pid_t first =
        spawnGame({"--headless", "--autoplay", "--seed", "1", "--frames", "100000000", "--data-dir", data});
    ASSERT_GT(first, 0);
    int plays = 0;
    ASSERT_TRUE(eventually([&] { return (plays = storedPlays(data)) > 0; }))
        << "the first game saved no play";

    // What the first game is writing at this moment, as its save's temporary copy.
    const fs::path saving = fs::path(data) / "prefs.dat.tmp-0123456789ab";
    std::ofstream(saving) << "being written";
    auto second = eng::test::runGame(
        {"--headless", "--autoplay", "--seed", "2", "--frames", "60000", "--data-dir", data});
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_NE(second.output.find("StackTumble is already running with this data folder (" + data + ")"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("INFO"), std::string::npos) << "the second game started nothing\n"
                                                             << second.output;
    EXPECT_TRUE(fs::exists(saving)) << "the second start removed a save in progress";

    int later = 0;
    EXPECT_TRUE(eventually([&] { return (later = storedPlays(data)) > plays; }))
        << "the first game stopped saving after the second one's start (" << plays << " plays)";
    killHard(first);

    // The killed game's lock file is still there; its lock went with it.
    EXPECT_TRUE(fs::exists(fs::path(data) / "stacktumble.lock"));
    const int kept = storedPlays(data);
    EXPECT_GE(kept, later);
    auto next = eng::test::runGame({"--headless", "--scene", "Title", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.output.find("already running"), std::string::npos) << next.output;
    EXPECT_FALSE(fs::exists(saving)) << "with the lock held, a leftover copy is no one's";
    EXPECT_EQ(storedPlays(data), kept);
}

}  // namespace
}  // namespace st::test
