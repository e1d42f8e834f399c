#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/support/run_game.h"
#include "tests/support/temp_dir.h"

namespace st::test {
namespace {

using eng::test::spawnGame;

// The coins of the store in `data`, or -1 when the store cannot be read.
int storedCoins(const std::string& data, std::string& output) {
    auto r = eng::test::runGame({"--dump-prefs", "--data-dir", data});
    output = r.output;
    if (r.exitCode != 0) return -1;
    auto json = nlohmann::json::parse(r.output.substr(r.output.find('{')), nullptr, false);
    if (json.is_discarded()) return -1;
    auto it = json.find("COIN_COUNT_KEY");
    return it == json.end() ? 0 : it->value("raw", 0);
}

// A play killed at any moment leaves a store that reads whole, and never fewer coins than it
// had written before: the store reaches the disk whole or not at all.
TEST(KilledMidPlay, TheSaveStaysWholeAndKeepsTheCoinsWrittenBefore) {
    eng::test::TempDir dir;
    const std::string data = (dir / "data").string();
    int coins = 0;
    for (int round = 0; round < 5; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        pid_t pid = spawnGame({"--headless", "--scene", "Game", "--autoplay", "--seed",
                               std::to_string(round + 1), "--frames", "10000000", "--data-dir", data});
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(300000 + 250000 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
        std::string output;
        int now = storedCoins(data, output);
        ASSERT_GE(now, 0) << output;
        EXPECT_GE(now, coins);
        coins = now;
    }
}

}  // namespace
}  // namespace st::test
