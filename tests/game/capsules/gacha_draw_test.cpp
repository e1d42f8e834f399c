/*
 * Exercises the capsule draw without the scene's pictures: which character a roll gives, what a
 * tap costs and what gets stored. Ownership lives in UserData, while the controller keeps pools
 * derived from it: owned, new red and new yellow. A test that changes ownership therefore calls
 * getBallArrays or restarts the controller before it draws. RandomBall picks a character without
 * buying it, so odds can be measured on pools that stay fixed; playGachaMachine also pays and
 * commits. Random results are checked as shares over many draws, or by outcomes that hold for
 * whichever character comes up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/capsules/gacha_controller.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/user/user_data.h"
#include "tests/game/app/game_run.h"
#include "tests/support/save_journal.h"

namespace st::test {
namespace {

constexpr const char* kFirstGachaKey = "key_is_first_gacha";

/// A controller without pictures on the capsule-machine scene: what a draw decides and stores does
/// not depend on them.
class GachaDraw : public GameRun {
protected:
    GachaController* enter(int coins) {
        start("Title");
        frames(1);
        UserData::coinCount(coins);
        // 198 is what a finished first draw leaves under this key, so tests start past the
        // first-draw rule; saving 0 brings that rule back.
        PrefsUtility::Save(kFirstGachaKey, 198);
        return restart();
    }
    /// A fresh controller, as on a new visit: it reads the coins and the pools when it starts.
    GachaController* restart() {
        if (controller_) engine().destroy(&controller_->object());
        controller_ = engine().createObject("GachaController")->addComponent<GachaController>();
        // The new controller starts during this frame; until then its coins and pools are not
        // read. controller_ has been replaced, so pointers from earlier calls must not be used
        // again.
        frames(1);
        return controller_;
    }
    // Both ends are included, so own(2, 4) covers three characters. Static, like the two helpers
    // below, so that the captureless lambdas in the case tables can call it without a fixture
    // object.
    static void own(int first, int last, bool owned = true) {
        for (int i = first; i <= last; i++) UserData::setUnLockPlayer(i, owned);
    }
    static void ownRed() {
        // Starts at 2 because character 1 is the default one and belongs to none of the pools.
        for (int i = 2; i <= GachaController::MAX_NUMBER_BALL; i++)
            if (!GachaController::IsYellowBall(i)) UserData::setUnLockPlayer(i, true);
    }
    static void ownYellow() {
        for (int i = 2; i <= GachaController::MAX_NUMBER_BALL; i++)
            if (GachaController::IsYellowBall(i)) UserData::setUnLockPlayer(i, true);
    }

    /// Draws without committing and sorts each result into owned / new red / new yellow.
    struct Shares {
        double owned = 0, red = 0, yellow = 0;
    };
    Shares share(GachaController& c, int draws) {
        std::vector<int> owned = c.oldIndex();
        int o = 0, r = 0, y = 0;
        for (int i = 0; i < draws; i++) {
            const int index = c.RandomBall();
            // Ownership is tested before colour, since an owned character may be yellow too.
            if (std::find(owned.begin(), owned.end(), index) != owned.end())
                o++;
            else if (GachaController::IsYellowBall(index))
                y++;
            else
                r++;
        }
        return {o / double(draws), r / double(draws), y / double(draws)};
    }

    GachaController* controller_ = nullptr;
};

TEST_F(GachaDraw, PoolsSplitTheCapsuleCharactersByOwnershipAndColour) {
    GachaController* c = enter(0);
    EXPECT_TRUE(c->oldIndex().empty());
    EXPECT_EQ(c->newIndexYellow(), (std::vector<int>{7, 8, 9, 25, 26, 27, 40, 43, 45}));
    EXPECT_EQ(c->newIndexRed().size(), 35u);
    EXPECT_EQ(c->GetTotalCollectBall(), 1);  // the default character

    // 7, 8 and 9 are yellow and 10 is red, so the new pools shrink from 9 to 6 and from 35 to 34;
    // the total is these four plus the default character.
    own(7, 10);
    c->getBallArrays();
    EXPECT_EQ(c->oldIndex(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(c->newIndexYellow().size(), 6u);
    EXPECT_EQ(c->newIndexRed().size(), 34u);
    EXPECT_EQ(c->GetTotalCollectBall(), 5);
}

TEST_F(GachaDraw, DrawTableOddsOverManySeededDraws) {
    struct Case {
        const char* name;
        void (*setup)();
        double owned, red, yellow;
    };
    // The shares are parts of 99: 10 + 79 + 10 with both colours left, 10 + 89 with only red, 40 +
    // 59 with only yellow. Each case needs at least one owned character, or the owned share would
    // fall through to a new one; hence own(2, 4) and own(2, 3).
    const Case cases[] = {
        {"both new pools", [] { own(2, 4); }, 10 / 99.0, 79 / 99.0, 10 / 99.0},
        {"only red left",
         [] {
             own(2, 3);
             ownYellow();
         },
         10 / 99.0, 89 / 99.0, 0},
        {"only yellow left", [] { ownRed(); }, 40 / 99.0, 0, 59 / 99.0},
    };
    GachaController* c = enter(0);
    for (const Case& k : cases) {
        // Locks everything again so that a case does not inherit the ownership of the one before.
        own(2, GachaController::MAX_NUMBER_BALL, false);
        k.setup();
        c->getBallArrays();
        const Shares s = share(*c, 30000);
        EXPECT_NEAR(s.owned, k.owned, 0.01) << k.name;
        EXPECT_NEAR(s.red, k.red, 0.01) << k.name;
        EXPECT_NEAR(s.yellow, k.yellow, 0.01) << k.name;
    }
}

TEST_F(GachaDraw, EveryOwnedDrawsUniformlyOverTheCapsuleCharacters) {
    GachaController* c = enter(0);
    own(2, GachaController::MAX_NUMBER_BALL);
    c->getBallArrays();
    std::map<int, int> counts;
    // 44 characters, 2 to 45, at 1000 expected hits each; a count typically strays by about 31, so
    // 150 leaves wide room.
    const int draws = 44000;
    for (int i = 0; i < draws; i++) counts[c->RandomBall()]++;
    EXPECT_EQ(counts.begin()->first, 2);
    EXPECT_EQ(counts.rbegin()->first, GachaController::MAX_NUMBER_BALL);
    EXPECT_EQ(counts.size(), 44u);
    for (const auto& [index, n] : counts) EXPECT_NEAR(n, 1000, 150) << index;
}

TEST_F(GachaDraw, FirstDrawIsNewAndYellowOnOneRollInTen) {
    GachaController* c = enter(0);
    own(2, 20);  // owned characters exist, yet the first draw never gives one
    c->getBallArrays();
    const std::vector<int> owned = c->oldIndex();
    int yellow = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; i++) {
        // The draw stores the marker, so it is cleared for each round; otherwise only the first of
        // the 4000 would follow the first-draw rule.
        PrefsUtility::Save(kFirstGachaKey, 0);
        ASSERT_TRUE(UserData::isFirstGacha());
        const int index = c->RandomBall();
        ASSERT_FALSE(UserData::isFirstGacha()) << "the marker is stored by the draw";
        ASSERT_EQ(std::count(owned.begin(), owned.end(), index), 0) << index;
        yellow += GachaController::IsYellowBall(index) ? 1 : 0;
    }
    EXPECT_NEAR(yellow / double(draws), 10 / 99.0, 0.02);
}

TEST_F(GachaDraw, ATapStoresCoinsAndOutcomeBeforeAnyFrame) {
    GachaController* c = enter(120);
    plugin().take();
    c->playGachaMachine();
    // No frame has run: the animation has not started, the draw is already stored.
    EXPECT_EQ(UserData::coinCount(), 70);
    EXPECT_EQ(c->totalCoin(), 70);
    const int drawn = UserData::getCurrentPlayer();
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, GachaController::MAX_NUMBER_BALL);
    EXPECT_EQ(UserData::getLastUsePlayer(), drawn);
    EXPECT_TRUE(UserData::isUnlockPlayer(drawn));
    // Nothing was owned before the tap, so even a roll for the owned pool ends in a new character;
    // this check and the single report hold for any roll.
    EXPECT_TRUE(c->isShowNew());
    EXPECT_EQ(flurry(), (std::vector<std::string>{"reportToFlurry(Skin_2)"}));
    EXPECT_EQ(std::count(c->oldIndex().begin(), c->oldIndex().end(), drawn), 1) << "pools rebuilt";
    // And on the disk: a run killed during the animation keeps the draw and the coins spent.
    eng::PrefStore disk = onDisk();
    // The fallback values -1 and 0 differ from the expected ones, so a missing key fails the
    // check.
    EXPECT_EQ(disk.getInt(UserData::COIN_COUNT_KEY, -1), 70);
    EXPECT_EQ(disk.getInt("key_current_character", -1), drawn);
    EXPECT_EQ(disk.getInt("key_character_isunlock_index_" + std::to_string(drawn), 0), 1);

    // While the draw runs further taps are ignored.
    c->playGachaMachine();
    // 70 coins would cover another draw of 50, so it is the running draw and not the balance that
    // refuses this tap.
    EXPECT_EQ(UserData::coinCount(), 70);

    // The stored outcome is what a new visit sees.
    c->closeResult();
    c = restart();
    EXPECT_EQ(c->totalCoin(), 70);
    EXPECT_EQ(c->oldIndex(), std::vector<int>{drawn});
}

// A draw is one save: the coins paid, the first-draw marker and the character bought reach the disk
// together, so a run killed at any moment keeps both or neither.
TEST_F(GachaDraw, ADrawReachesTheDiskInOneSave) {
    GachaController* c = enter(120);
    PrefsUtility::Save(kFirstGachaKey, 0);
    own(2, 5);
    c->getBallArrays();
    // Writes out the setup first, so the journal holds only saves begun by the draw.
    eng::PrefStore::of(engine()).flush();
    for (int draw = 1; draw <= 2; draw++) {
        SCOPED_TRACE(draw == 1 ? "the first draw" : "a later draw");
        const auto journal = prefsFile().parent_path() / ("draw" + std::to_string(draw) + ".jsonl");
        eng::PrefStore::of(engine()).setJournal(journal);
        c->playGachaMachine();
        frames(600);  // the whole sequence: nothing more is stored
        c->closeResult();
        eng::PrefStore::of(engine()).setJournal({});

        std::vector<nlohmann::json> saves = eng::test::savesBegun(journal);
        ASSERT_EQ(saves.size(), 1u);
        const nlohmann::json& saved = saves[0];
        const int drawn = eng::test::savedInt(saved, "key_current_character");
        EXPECT_EQ(eng::test::savedInt(saved, UserData::COIN_COUNT_KEY), 120 - 50 * draw);
        EXPECT_EQ(eng::test::savedInt(saved, kFirstGachaKey), 198);
        EXPECT_GE(drawn, 2);
        EXPECT_EQ(eng::test::savedInt(saved, "key_last_player"), drawn);
        EXPECT_EQ(eng::test::savedInt(saved, "key_character_isunlock_index_" + std::to_string(drawn)), 1);
    }
}

TEST_F(GachaDraw, BalanceOfExactlyOneDrawThenNothing) {
    eng::LogCapture log;
    GachaController* c = enter(50);
    c->playGachaMachine();
    EXPECT_EQ(UserData::coinCount(), 0);
    // Closing ends the running draw, so the next tap is refused for its 0 coins alone. That tap
    // still logs the End line, hence two End lines against one for passing the coin check.
    c->closeResult();
    EXPECT_FALSE(c->isStartAnimation());
    const int drawn = UserData::getCurrentPlayer();
    c->playGachaMachine();
    EXPECT_EQ(UserData::coinCount(), 0);
    EXPECT_EQ(UserData::getCurrentPlayer(), drawn);
    EXPECT_FALSE(c->isStartAnimation());
    EXPECT_EQ(log.count(eng::LogLevel::Info, "playGachaMachine-_totalCoin >= GACHA_CONDITION_COIN"), 1);
    EXPECT_EQ(log.count(eng::LogLevel::Info, "playGachaMachine-End"), 2);
}

TEST_F(GachaDraw, AllOwnedStillCostsAndGivesAnOwnedCharacterQuietly) {
    GachaController* c = enter(100);
    own(2, GachaController::MAX_NUMBER_BALL);
    c->getBallArrays();
    plugin().take();
    c->playGachaMachine();
    EXPECT_EQ(UserData::coinCount(), 50);
    const int drawn = UserData::getCurrentPlayer();
    EXPECT_GE(drawn, 2);
    EXPECT_LE(drawn, GachaController::MAX_NUMBER_BALL);
    EXPECT_FALSE(c->isShowNew());
    EXPECT_TRUE(flurry().empty());
}

TEST_F(GachaDraw, AnEmptyChosenPoolStillGivesACharacterForTheCoins) {
    // Stored data changed outside the game: cases where the table picks a pool that has no member.
    struct Case {
        const char* name;
        bool firstDraw;
        void (*setup)();
        bool expectNew;
    };
    const Case cases[] = {
        {"first draw, everything owned", true, [] { own(2, GachaController::MAX_NUMBER_BALL); }, false},
        {"first draw, only yellow left", true, [] { ownRed(); }, true},
        {"first draw, only red left", true, [] { ownYellow(); }, true},
        {"owned pool empty", false, [] {}, true},
    };
    eng::LogCapture log;
    GachaController* c = enter(0);
    for (const Case& k : cases) {
        own(2, GachaController::MAX_NUMBER_BALL, false);
        k.setup();
        log.clear();
        // Whether a roll meets the empty pool depends on the seed, so 60 fixed seeds are tried per
        // case. The outcome checks must hold for each of them, while the warning is needed only
        // once per case.
        for (int seed = 1; seed <= 60; seed++) {
            engine().random().setSeed(seed);
            PrefsUtility::Save(kFirstGachaKey, k.firstDraw ? 0 : 198);
            // Set before the restart, because a controller reads the balance when it starts. It
            // pays for exactly one draw, so 0 is left.
            UserData::coinCount(GachaController::GACHA_CONDITION_COIN);
            c = restart();
            c->playGachaMachine();
            ASSERT_EQ(UserData::coinCount(), 0) << k.name;
            const int drawn = UserData::getCurrentPlayer();
            ASSERT_GE(drawn, 2) << k.name;
            ASSERT_LE(drawn, GachaController::MAX_NUMBER_BALL) << k.name;
            ASSERT_TRUE(UserData::isUnlockPlayer(drawn)) << k.name;
            ASSERT_EQ(c->isShowNew(), k.expectNew) << k.name << " seed " << seed;
            // A new character is locked again and an already owned one stays unlocked, so each
            // seed meets the same pools.
            UserData::setUnLockPlayer(drawn, !c->isShowNew());  // back to the case's state
        }
        EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "the chosen pool is empty")) << k.name;
    }
}

}  // namespace
}  // namespace st::test
