/*
 * Follows one player's data through a capsule draw, a purchase in the collection and the start of
 * a play. Each stage is a separate run of the game on the same data folder, so what one leaves for
 * the next has to pass through the disk. Between the runs the store is dumped and checked, and the
 * last run writes a snapshot whose sprites must show the drawn character and the bought skin.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/support/prefs_dump.h"
#include "tests/game/support/run_game.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace st::test {
namespace {

using eng::test::readFile;
using eng::test::runGame;

using eng::test::dumpPrefs;

// An entry in the dump is an object with its value under "raw"; a missing key or a missing "raw"
// reads as 0.
int intPref(const nlohmann::json& prefs, const char* key) {
    return prefs.contains(key) ? prefs[key].value("raw", 0) : 0;
}

// With saved coins: a capsule draw watched to its end, a skin bought and the drawn character
// chosen in the collection; the next play shows that character on blocks of that skin.
TEST(CollectAndPlay, ADrawnCharacterAndABoughtSkinAreWhatTheNextPlayShows) {
    eng::test::TempDir dir;
    const std::string data = (dir / "data").string();
    auto prefs = dir.write("prefs.json", R"({"is_first_time_tutorial": {"slot": "string", "raw": ""},
        "COIN_COUNT_KEY": {"slot": "int", "raw": 300}})");
    ASSERT_EQ(runGame({"--load-prefs", prefs.string(), "--data-dir", data}).exitCode, 0);

    // The long wait lets the draw's animation finish, so that the pop-up is open when its Close
    // button is tapped.
    auto draw = dir.write("draw.txt",
                          "wait 40\ntap-object Canvas/Machine/Body\nwait 720\n"
                          "tap-object Canvas/ResultPopUp/Panel/Close\nwait 30\nquit\n");
    auto drew = runGame({"--headless", "--scene", "Gacha", "--script", draw.string(), "--data-dir", data});
    ASSERT_EQ(drew.exitCode, 0) << drew.output;
    nlohmann::json afterDraw = dumpPrefs(data);
    // 300 coins less 50 for the draw; the skin below costs 200 and leaves 50.
    EXPECT_EQ(intPref(afterDraw, "COIN_COUNT_KEY"), 250);
    const int drawn = intPref(afterDraw, "key_current_character");
    ASSERT_GE(drawn, 2) << "the draw gave a character";
    // Draws give characters 2 to 45. Higher ones come another way: 47 with skin 3, and those from
    // 49 on with the missions.
    ASSERT_LE(drawn, 45);

    const std::string cell = "Canvas/Contents/Characters/Grid/Cell" + std::to_string(drawn);
    // The order matters: a cell can be tapped only while its tab is open, and buying a skin also
    // selects that skin's character. The drawn character is therefore tapped last, or the next
    // play would show the skin's one.
    auto collect = dir.write("collect.txt",
                             "wait 40\ntap-object Canvas/Tabs/TabSkin\nwait 20\n"
                             "tap-object Canvas/Contents/Skins/Cells/Skin2\nwait 20\n"
                             "tap-object Canvas/Popup/Yes\nwait 20\n"
                             "tap-object Canvas/Tabs/TabCharacter\nwait 20\n"
                             "tap-object " +
                                 cell + "\nwait 20\nquit\n");
    auto collected =
        runGame({"--headless", "--scene", "Collection", "--script", collect.string(), "--data-dir", data});
    ASSERT_EQ(collected.exitCode, 0) << collected.output;
    nlohmann::json afterCollect = dumpPrefs(data);
    EXPECT_EQ(intPref(afterCollect, "COIN_COUNT_KEY"), 50);
    EXPECT_EQ(intPref(afterCollect, "key_last_skin"), 2);
    EXPECT_EQ(intPref(afterCollect, "key_current_character"), drawn);

    auto play = dir.write("play.txt", "wait 5\nsnapshot " + (dir / "play.json").string() + "\nquit\n");
    auto played = runGame({"--headless", "--scene", "Game", "--script", play.string(), "--data-dir", data});
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // Parsed without exceptions, so a broken snapshot fails the check below instead of throwing.
    nlohmann::json snapshot = nlohmann::json::parse(readFile(dir / "play.json"), nullptr, false);
    ASSERT_FALSE(snapshot.is_discarded());
    std::string character;
    // Blocks are told apart by picture name: "main_block_2_" begins those of skin 2, coin and
    // effect pictures are left out, and whatever remains counts as a block of another skin.
    int skinBlocks = 0, otherBlocks = 0;
    for (const auto& scene : snapshot["scenes"])
        for (const auto& o : scene["objects"])
            for (const auto& c : o["components"]) {
                // value() with a default lets objects and components without these fields pass by
                // instead of throwing.
                if (c.value("type", "") != "Sprite") continue;
                const std::string name = c.value("spriteName", "");
                if (o.value("path", "") == "Game/Hexa") character = name;
                // The tower's blocks (the help overlay shows a block of its own).
                if (o.value("path", "").rfind("Game/Pattern_", 0) == 0 && name != "main_block_coin" &&
                    name.rfind("main_block_effect", 0) != 0)
                    (name.rfind("main_block_2_", 0) == 0 ? skinBlocks : otherBlocks)++;
            }
    EXPECT_EQ(character, "main_player_" + std::to_string(drawn));
    // Makes sure a tower was there at all; with no blocks, the zero below would prove nothing.
    EXPECT_GT(skinBlocks, 20);
    EXPECT_EQ(otherBlocks, 0);
}

}  // namespace
}  // namespace st::test
