/*
 * Checks the rules around a tower play, from text, camera and picture-name helpers to what the
 * manager does when a play ends. The plain tests run static functions over tables of values. The
 * others start a small game whose play scene is built in code, fetch its manager and go through
 * Begin, then scores, coins or an outcome report, then End, after which a delayed scene change
 * brings the result. They read shared state: preferences, the cached result, recorded plug-in
 * calls and sounds. That state outlives a table row, so rows reset it or compare with counts taken
 * beforehand.
 */
#include "game/tower/play_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/play_flag_key.h"
#include "game/tower/game.h"
#include "game/tower/game_manager.h"
#include "game/tower/play_outcome.h"
#include "game/tower/tile_sprite.h"
#include "tests/game/app/game_run.h"

namespace st {
namespace {

TEST(PlayRules, TheCountdownTextsOfTheTimeAttackLabels) {
    struct Case {
        float timeCount;
        // From 5.5 down the label blanks its whole seconds to "0 " and the digit moves to the
        // effect: 4.37 gives "0 .37" and "4". The two parts round separately, so 5.499 shows "0
        // .50" with "5".
        const char* label;
        const char* effect;  // "" outside the last 5.5 seconds
    } cases[] = {
        {60.0f, "60.00", ""},   {59.994f, "59.99", ""}, {10.004f, "10.00", ""},
        {9.996f, "10.00", ""},  // rounds up to ten: no leading zero
        {9.994f, "09.99", ""},  {7.5f, "07.50", ""},    {5.501f, "05.50", ""},
        {5.5f, "0 .50", "6"},  // the last-seconds form starts at 5.5 itself; the digit rounds half to even
        {5.499f, "0 .50", "5"}, {4.37f, "0 .37", "4"},  {2.5f, "0 .50", "2"},
        {0.49f, "0 .49", "0"},  {0.0f, "0 .00", "0"},
    };
    for (const Case& c : cases) {
        const Game::TimeTexts texts = Game::TimeAttackTexts(c.timeCount);
        EXPECT_EQ(texts.label, c.label) << c.timeCount;
        EXPECT_EQ(texts.effect, c.effect) << c.timeCount;
    }
}

TEST(PlayRules, ReplaceStringByIndexKeepsTheLengthOrRefuses) {
    // The new text overwrites as many characters as it has. Index plus its length may reach the
    // end but not pass it: 4 + 2 = 6 fits "abcdef", 5 + 2 = 7 is refused.
    EXPECT_EQ(Game::ReplaceStringByIndex("abcdef", "XY", 2), "abXYef");
    EXPECT_EQ(Game::ReplaceStringByIndex("abcdef", "XY", 4), "abcdXY");
    EXPECT_EQ(Game::ReplaceStringByIndex("abcdef", "", 6), "abcdef");
    for (int index : {5, 7, -1}) {
        try {
            Game::ReplaceStringByIndex("abcdef", "XY", index);
            // Reached when nothing was thrown; without it an accepted index would go unnoticed.
            ADD_FAILURE() << "index " << index << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Wrong lengths for the operation") << index;
        }
    }
}

TEST(PlayRules, TheBlockAtlasFollowsTheSkinOutsideMissions) {
    struct Case {
        // At stage 0 skins 2 and 3 share an atlas, and a skin outside 1 to 4 falls back to the
        // first one. In a mission the skin is ignored.
        int skin, stage;
        const char* path;
    } cases[] = {
        {1, 0, "Atlas/Atlas_001"},  {2, 0, "Atlas/Atlas_002"}, {3, 0, "Atlas/Atlas_002"},
        {4, 0, "Atlas/Atlas_003"},  {0, 0, "Atlas/Atlas_001"}, {5, 0, "Atlas/Atlas_001"},
        {-3, 0, "Atlas/Atlas_001"}, {2, 1, "Atlas/Atlas_001"}, {4, 5, "Atlas/Atlas_001"},
        {3, 21, "Atlas/Atlas_001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tileAtlasPathFor(c.skin, c.stage), c.path) << "skin " << c.skin << ", stage " << c.stage;
}

TEST(PlayRules, TheCameraFollowsWithAGrowingLeadThatStopsGrowing) {
    // The lead (character y − camera y) reaches kMaxCameraLead at this height.
    const float edge = (210 - kMaxCameraLead) / 0.15f;
    // One unit to either side of the edge tests where the two formulas join, and the last values
    // test long falls.
    for (float y : {400.0f, 70.0f, 0.0f, -500.0f, edge + 1, edge, edge - 1, -1000.0f, -5000.0f, -200000.0f}) {
        SCOPED_TRACE(y);
        const float camera = followingCameraY(y);
        if (y >= edge)
            EXPECT_NEAR(camera, y * 1.15f - 210, 1e-3f * std::max(1.0f, std::abs(y)));
        else
            EXPECT_NEAR(y - camera, kMaxCameraLead, 1e-2f) << "beyond the edge the lead stays";
        // The inverse has to hold on both sides of the edge. Its tolerance grows with the height,
        // because float steps do: 0.001 near 0, 0.5 at -500.
        EXPECT_NEAR(characterYForCamera(camera), y, 1e-3f * std::max(1.0f, std::abs(y)));
    }
    // A rebuild below a mission-deep fall uses the plain formula's inverse.
    EXPECT_NEAR(characterYForCamera(-555), (-555.0f + 210) / 1.15f, 1e-3f);
    // Lower characters keep lower cameras: no jump at the edge.
    EXPECT_GT(followingCameraY(edge + 0.5f), followingCameraY(edge - 0.5f));
}

TEST(PlayRules, EveryBlockCodeNamesItsPicture) {
    // The order is part of the rule: a code's picture number is its place in this list counted
    // from 1, so "i" is 1 and "pol" is 22. A code inserted in the middle would shift the numbers
    // after it.
    const std::array<const char*, 22> codes = {"i",   "i2",  "i3",    "i4",  "i5",    "c",  "cr",  "cb",
                                               "cbr", "l",   "lr",    "z",   "zr",    "zb", "zbr", "o",
                                               "u",   "tri", "tri_o", "rou", "rou_h", "pol"};
    for (std::size_t i = 0; i < codes.size(); i++)
        EXPECT_EQ(TileSprite::PictureName(codes[i], 3, 4), "main_block_3_" + std::to_string(i + 1) + "_4")
            << codes[i];
    EXPECT_EQ(TileSprite::PictureName("i", 2, 3), "main_block_2_1_3");
    EXPECT_EQ(TileSprite::PictureName("pol", 1, 1), "main_block_1_22_1");
    // The coin picture ignores skin and variant. Codes match exactly, so "coin " with a space and
    // "I" in capitals count as unknown and give an empty name.
    EXPECT_EQ(TileSprite::PictureName("coin", 4, 2), "main_block_coin");
    for (const char* unknown : {"", "I", "coin ", "tri-o", "x"})
        EXPECT_EQ(TileSprite::PictureName(unknown, 1, 1), "") << "'" << unknown << "'";
}

// The game with its tower scene made here, small: a GameManager and the sample object it shows. The
// managers see the scene they know; the authored content of that scene plays no part.
class PlayRulesRun : public test::GameRun {
protected:
    static constexpr const char* kPlayScene = "Game";

    void SetUp() override {
        GameRun::SetUp();
        if (HasFatalFailure()) return;
        // Replaces the content of the play scene alone; other scenes, the result screen among
        // them, still go through the normal loader.
        engine().setSceneBuilder([](eng::Engine& e, eng::Scene& scene) -> std::string {
            if (scene.name() != kPlayScene) return eng::loadSceneContent(e, scene);
            auto root = e.createPrototype("GameManager");
            auto sample = e.createPrototype("GameSample");
            // Left inactive so that Begin is what shows it; a later test checks the flag before
            // and after.
            sample->setActive(false);
            // Taken before the move below gives up the owning pointer. The object lives on as the
            // root's child, so the manager can refer to it.
            eng::SceneObject* shown = sample.get();
            root->addPrototypeChild(std::move(sample));
            root->addComponent<GameManager>()->_gameSample = shown;
            scene.addPrototypeRoot(std::move(root));
            return "";
        });
    }

    /// A fresh play scene (the first one with the managers); its GameManager.
    GameManager& play() {
        // The first call has to start the game in the play scene. Once the navigator exists, a
        // later call moves there instead.
        if (!SceneNavigator::Existing())
            start(kPlayScene);
        else
            moveTo(kPlayScene);
        GameManager* manager = GameManager::Instance();
        EXPECT_NE(manager, nullptr);
        ends.clear();
        manager->OnGameEnd.subscribe([this](bool clear) { ends.push_back(clear); });
        // Discards the calls recorded while the scene came up, so a test sees just those of its
        // own play.
        plugin().take();
        return *manager;
    }
    std::string scene() { return SceneNavigator::Instance()->CurrentSceneName(); }
    /// Frames until the result screen is on, or nothing within `limit`.
    std::optional<int> framesUntilResult(int limit = 240) {
        // A frame runs before the scene is looked at, so 1 is the smallest answer. The limit keeps
        // a play that never reaches its result from hanging the test.
        for (int i = 1; i <= limit; i++) {
            frames(1);
            if (scene() == "Result") return i;
        }
        return std::nullopt;
    }
    /// The plug-in calls so far that start with `prefix`.
    std::vector<std::string> callsStarting(const std::string& prefix) {
        std::vector<std::string> out;
        // This empties the whole record, not just the matching calls, so a second question about
        // the same stretch of play finds nothing.
        for (const std::string& c : plugin().take())
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // The clear flag of each end raised since the last play(), in order; its length shows how
    // often the play ended.
    std::vector<bool> ends;
    int loads = 0;
};

TEST_F(PlayRulesRun, StoredPlaySettingsOutOfRangeAreReplacedAndWrittenBack) {
    start();
    struct Case {
        int mode, stage;
        // Modes 0, 30 and 60 are kept and the others tried become 0, while the stage is clamped to
        // 0..21. So 61/900 becomes 0/21, and -30/3 keeps its stage.
        int playMode, playStage;
        bool corrected;
    } cases[] = {
        {0, 0, 0, 0, false},   {30, 0, 30, 0, false}, {60, 0, 60, 0, false},
        {0, 21, 0, 21, false}, {45, 0, 0, 0, true},   {-30, 3, 0, 3, true},
        {0, -1, 0, 0, true},   {0, 22, 0, 21, true},  {61, 900, 0, 21, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.stage));
        // The raw pair is stored first, so the reads further down show whether the corrected pair
        // was written back.
        UserData::setCurrentGameMode(c.mode);
        UserData::setCurrentGameStage(c.stage);
        eng::LogCapture log;
        const PlaySettings s = sanitizePlaySettings(c.mode, c.stage);
        EXPECT_EQ(s.mode, c.playMode);
        EXPECT_EQ(s.stage, c.playStage);
        EXPECT_EQ(s.corrected, c.corrected);
        EXPECT_EQ(UserData::getCurrentGameMode(), c.playMode);
        EXPECT_EQ(UserData::getCurrentGameStage(), c.playStage);
        // A warning has to come with a correction and stay away for a valid pair.
        EXPECT_EQ(log.contains(eng::LogLevel::Warning, "Game:"), c.corrected);
    }
}

TEST_F(PlayRulesRun, EachWayAPlayEndsWaitsItsTimeBeforeTheResult) {
    struct Case {
        const char* situation;
        bool isClear;
        float delayTime;
        bool showAds;
        // Not simply delayTime: a lost play waits one second more, so 0.5 becomes 1.5, while a
        // clear waits delayTime itself.
        float wait;
    } cases[] = {
        {"endless or time attack fell", false, 0, true, 1},
        {"time ran out", false, 0.5f, true, 1.5f},
        {"mission fell off the tower", false, 0.5f, true, 1.5f},
        {"mission cleared again", true, 1.0f, true, 1},
        {"first clear, reward declined", true, 0, true, 0},
        {"first clear, doubled reward", true, 0.5f, false, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        GameManager& manager = play();
        manager.Begin();
        const int sounding = playing(AudioName::SE_GAMEOVER);  // the last row's may still sound
        manager.End(c.isClear, c.delayTime, c.showAds);
        EXPECT_EQ(ends, std::vector<bool>{c.isClear});
        EXPECT_EQ(CacheData::Entity().IsClear, c.isClear);
        EXPECT_EQ(playing(AudioName::SE_GAMEOVER) - sounding, c.isClear ? 0 : 1) << "the game-over sound";
        std::optional<int> waited = framesUntilResult();
        ASSERT_TRUE(waited) << "the result screen never came";
        // The call waits at least one frame, never inside End.
        const int expected = std::max(1, static_cast<int>(std::lround(c.wait * 60)));
        EXPECT_NEAR(*waited, expected, 1) << "frames of 1/60 s";
        EXPECT_EQ(callsStarting("showOptionalAd(").size(), c.showAds ? 1u : 0u) << "the interstitial";
    }
}

// What follows each outcome the tower raises. Each report owes 40 points and 3 coins of stage 8 with
// the cheer due; only the outcomes that settle take them, and where the play ends before settling
// (a mission's fall) the result keeps the score as far as it had counted.
TEST_F(PlayRulesRun, TheManagerFollowsEachOutcomeInItsOrder) {
    struct Case {
        PlayOutcome outcome;
        std::optional<bool> end;  // the end's clear flag; none when the play goes on
        // The two result fields are compared just when the play ends; in rows without an end their
        // zeros mean nothing.
        float resultScore;
        int resultCoins;
        int score, coins;                              // the manager's count afterwards
        int win;                                       // isPlayWin afterwards; 7 when untouched
        std::optional<bool> firstClear, newCharacter;  // the reward flags; none when untouched
        bool unlocked;                                 // stage 8 and its character, 50
        std::vector<std::string> calls;                // the rectangle and analytics calls
        bool cheer;
    } cases[] = {
        {PlayOutcome::ContinueOffered,
         std::nullopt,
         0,
         0,
         40,
         3,
         7,
         std::nullopt,
         std::nullopt,
         false,
         {"_ShowGameRect(true)"},
         false},
        {PlayOutcome::Fell, false, 40, 3, 40, 3, 0, std::nullopt, std::nullopt, false, {}, false},
        {PlayOutcome::TimeUp, false, 40, 3, 40, 3, 0, std::nullopt, std::nullopt, false, {}, false},
        {PlayOutcome::FellOffTower, false, 0, 0, 40, 3, 0, false, false, false, {}, false},
        {PlayOutcome::ClearedAgain, true, 40, 3, 40, 3, 1, false, false, false, {}, true},
        {PlayOutcome::FirstClear,
         std::nullopt,
         0,
         0,
         40,
         3,
         7,
         true,
         true,
         true,
         {"reportToFlurry(MissionClear_Lv8)"},
         true},
        {PlayOutcome::OfferClosed,
         std::nullopt,
         0,
         0,
         0,
         0,
         7,
         std::nullopt,
         std::nullopt,
         false,
         {"_ShowGameRect(false)"},
         false},
        {PlayOutcome::RewardTaken, true, 0, 30, 0, 30, 1, std::nullopt, std::nullopt, false, {}, false},
        {PlayOutcome::DoubledRewardTaken,
         true,
         0,
         60,
         0,
         60,
         1,
         std::nullopt,
         std::nullopt,
         false,
         {},
         false},
        {PlayOutcome::ReachedPlate,
         std::nullopt,
         0,
         0,
         0,
         0,
         7,
         std::nullopt,
         std::nullopt,
         false,
         {},
         false},
    };
    eng::PrefStore& store = eng::PrefStore::of(engine());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        GameManager& manager = play();
        manager.Begin();
        // No row expects 7 to be written, so finding it afterwards shows that the outcome left the
        // setting alone.
        UserData::isPlayWin(7);
        UserData::setUnLockStage(8, false);
        UserData::setUnLockPlayer(50, false);
        // Deleted, not set to false, so that hasKey can tell an untouched flag from one stored as
        // false.
        for (const char* key : {PrefKey::FIRST_CLEAR, PrefKey::GET_NEW_CHAR}) store.deleteKey(key);
        // Music has to be asked for first, or the check that a clear stops it would prove nothing.
        BGMManager::Instance()->PlayBGM(AudioName::BGM_IN_GAME);
        const int cheering = playing(AudioName::SE_CHEER_1), whistling = playing(AudioName::SE_WHISTLE2);

        manager.FollowOutcome(OutcomeReport{c.outcome, 0, 8, 40, 3, true});

        EXPECT_EQ(ends, c.end ? std::vector<bool>{*c.end} : std::vector<bool>{});
        EXPECT_EQ(manager.IsPlayingGame(), !c.end);
        if (c.end) {
            EXPECT_EQ(CacheData::Entity().CurrentScore, c.resultScore) << "the score the result shows";
            // The reward rows expect 30 and 60, not 33 and 63: the reward is counted before the
            // play ends, and the 3 coins in the report are not taken.
            EXPECT_EQ(CacheData::Entity().CurrentCoin, c.resultCoins);
        }
        // FellOffTower shows the order: its result holds 0 points while the manager counts 40
        // afterwards, so the play ends first and settles later. Fell settles first, and both show
        // 40.
        EXPECT_EQ(manager.Score(), c.score);
        EXPECT_EQ(manager.CurCoin(), c.coins);
        EXPECT_EQ(UserData::isPlayWin(), c.win);
        const std::pair<const char*, std::optional<bool>> flags[] = {{PrefKey::FIRST_CLEAR, c.firstClear},
                                                                     {PrefKey::GET_NEW_CHAR, c.newCharacter}};
        for (const auto& [key, value] : flags) {
            EXPECT_EQ(store.hasKey(key), value.has_value()) << key;
            if (value) {
                // The fallback is the opposite of the expected value, so a flag that was not
                // stored cannot pass as correct.
                EXPECT_EQ(PrefsUtility::Load(key, !*value), *value) << key;
            }
        }
        EXPECT_EQ(UserData::isUnlockStage(8), c.unlocked);
        EXPECT_EQ(UserData::isUnlockPlayer(50), c.unlocked);
        std::vector<std::string> calls;
        for (const std::string& call : plugin().take())
            if (call.starts_with("_ShowGameRect") || call.starts_with("reportToFlurry"))
                calls.push_back(call);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(playing(AudioName::SE_CHEER_1) - cheering, c.cheer ? 1 : 0);
        EXPECT_EQ(playing(AudioName::SE_WHISTLE2) - whistling, c.cheer ? 1 : 0);
        // The cheer column can stand for a clear because it is set for exactly FirstClear and
        // ClearedAgain. The reward outcomes also end in a clear result but leave the music on.
        EXPECT_EQ(music().empty(), c.cheer) << "a clear stops the music";
        if (c.end) {
            // Lets the pending scene change happen here, so it does not fall into the next row's
            // play.
            ASSERT_TRUE(framesUntilResult()) << "the play ended";
        }
    }

    // Stage 6 is cleared for the first time without a character; a clear without the cheer due is quiet.
    GameManager& manager = play();
    manager.Begin();
    const int cheering = playing(AudioName::SE_CHEER_1);
    manager.FollowOutcome(OutcomeReport{PlayOutcome::FirstClear, 0, 6, 0, 0, false});
    EXPECT_TRUE(UserData::isUnlockStage(6));
    // The fallback is true, so only a stored false passes: the clear writes the flag even when no
    // character is given.
    EXPECT_FALSE(PrefsUtility::Load(PrefKey::GET_NEW_CHAR, true));
    EXPECT_EQ(playing(AudioName::SE_CHEER_1), cheering);
}

TEST_F(PlayRulesRun, TheBestScoreOnlyGrowsAndTheBoardHearsEveryScore) {
    struct Case {
        const char* what;
        int mode;
        std::optional<int> stored;
        int score;
        // The board follows the mode: 0 reports to 1, 30 to 2 and 60 to 3, and an unknown mode
        // such as 45 goes to 1.
        const char* report;
        int best;
        // A record needs a strictly higher score, so 120 against 120 is none. With nothing stored
        // the score is compared with 0: a first 0 is saved without being a record, a first 5 is
        // one.
        bool record;
    } cases[] = {
        {"60 s below the best", 60, 300, 250, "reportScore(3,250)", 300, false},
        {"60 s above the best", 60, 300, 301, "reportScore(3,301)", 301, true},
        {"30 s equal to the best", 30, 120, 120, "reportScore(2,120)", 120, false},
        {"first endless play scoring 0", 0, std::nullopt, 0, "reportScore(1,0)", 0, false},
        {"first endless play scoring 5", 0, std::nullopt, 5, "reportScore(1,5)", 5, true},
        {"unknown mode goes to board 1", 45, std::nullopt, 10, "reportScore(1,10)", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty table lets the size check below prove that the play wrote under
        // its own mode's key and no other.
        UserData::HighScoreDict().clear();
        if (c.stored) UserData::HighScoreDict().set(std::to_string(c.mode), *c.stored);
        UserData::setCurrentGameMode(c.mode);
        GameManager& manager = play();
        manager.Begin();
        manager.AddScore(c.score, c.mode);
        manager.End(false, 0);
        EXPECT_EQ(callsStarting("reportScore("), std::vector<std::string>{c.report});
        EXPECT_EQ(UserData::HighScoreDict().get(std::to_string(c.mode)), c.best);
        EXPECT_EQ(UserData::HighScoreDict().size(), 1u);
        EXPECT_EQ(CacheData::Entity().IsNewRecored, c.record);
        EXPECT_EQ(CacheData::Entity().CurrentScore, static_cast<float>(c.score));
    }
}

TEST_F(PlayRulesRun, EndBeforeBeginAndASecondEndDoNothing) {
    UserData::setCurrentGameMode(0);
    GameManager& manager = play();
    eng::SceneObject* sample = engine().find("GameManager/GameSample");
    ASSERT_NE(sample, nullptr);
    CacheData& cache = CacheData::Entity();
    // Values that a finished play would overwrite, so their survival shows that the early End did
    // not touch the cache.
    cache.CurrentScore = -7;
    cache.IsNewRecored = true;
    // These points are not lost: Begin does not reset them, and the End that counts reports 40
    // although nothing more is added.
    manager.AddScore(40, 0);
    manager.End(true, 0);
    EXPECT_TRUE(ends.empty());
    // 120 frames are two seconds, longer than the longest wait an End has in these tests, 1.5 s.
    EXPECT_FALSE(framesUntilResult(120)) << "no play was running";
    EXPECT_EQ(cache.CurrentScore, -7);
    EXPECT_TRUE(cache.IsNewRecored);
    EXPECT_FALSE(UserData::HighScoreDict().contains("0"));
    EXPECT_TRUE(callsStarting("reportScore(").empty());
    EXPECT_FALSE(sample->activeSelf());

    manager.Begin();
    EXPECT_TRUE(sample->activeSelf());
    EXPECT_TRUE(manager.IsPlayingGame());
    // This call decides the clear flag and the delay. The two after it ask for a failed end with
    // another wait, so either of them taking effect would show in the checks.
    manager.End(true, 0.5f);
    manager.End(false, 0);  // the same frame
    frames(1);
    manager.End(false, 0);  // the next one
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_FALSE(manager.IsPlayingGame());
    EXPECT_TRUE(cache.IsClear);
    // A clear is silent here, so a game-over sound could come just from one of the refused calls.
    EXPECT_EQ(playing(AudioName::SE_GAMEOVER), 0);
    EXPECT_EQ(callsStarting("reportScore("), std::vector<std::string>{"reportScore(1,40)"});
    engine().sceneLoaded().subscribe([this](eng::Scene&, eng::LoadMode) { loads++; });
    std::optional<int> waited = framesUntilResult();
    ASSERT_TRUE(waited);
    // 0.5 s is 30 frames, and one of them already ran between the calls to End, hence the + 1.
    EXPECT_NEAR(*waited + 1, 30, 1) << "the first End's wait decides";
    // A failed End with no delay would wait one second, 60 frames, so 90 more are enough for a
    // second scene change to show itself.
    frames(90);
    EXPECT_EQ(loads, 1) << "one change of scene";
}

TEST_F(PlayRulesRun, EveryCoinIsInThePlayerDataAsItCounts) {
    // A starting balance keeps the two counts apart: 10 + 1 + 30 = 41 coins in all, 31 of them
    // from this play.
    UserData::coinCount(10);
    GameManager& manager = play();
    std::vector<int> told;
    manager.OnChangeCoin.subscribe([&](int coins) { told.push_back(coins); });
    manager.Begin();
    manager.AddCoin(1);
    EXPECT_EQ(UserData::coinCount(), 11);
    // Read straight from the store while the play is still running, to show that a coin does not
    // wait for End to be saved. The fallback of -1 cannot be mistaken for a balance.
    EXPECT_EQ(eng::PrefStore::of(engine()).getInt(UserData::COIN_COUNT_KEY, -1), 11);
    manager.AddCoin(30);
    EXPECT_EQ(eng::PrefStore::of(engine()).getInt(UserData::COIN_COUNT_KEY, -1), 41);
    // Listeners get the new total, not the amount that was added.
    EXPECT_EQ(told, (std::vector<int>{11, 41}));
    EXPECT_EQ(manager.Coin(), 41);
    EXPECT_EQ(manager.CurCoin(), 31);
    manager.End(true, 0);
    EXPECT_EQ(CacheData::Entity().CurrentCoin, 31) << "the coins of this play, not the total";
}

}  // namespace
}  // namespace st

namespace st {
namespace {

// Under the other game types the play is a stage: the tower scene adds the stage's own scene, a
// stage scene takes its number from its name, and the stage decides the board and the score.
TEST_F(PlayRulesRun, TheOtherGameTypesPlayStagesByNumber) {
    eng::test::TempDir content;
    // Writes a settings file with the wanted type, then clears both the loaded resources and the
    // settings entity. If either kept its old copy, the former type would stay in force.
    auto useGameType = [&](int type) {
        content.write(
            "Data/ProjectSetting.json",
            R"({"kind": "settings", "type": "ProjectSetting", "_gameType": )" + std::to_string(type) + "}");
        eng::Resources::of(engine()).clear();
        ProjectSetting::ForgetEntity();
    };
    // The temporary folder is listed ahead of the usual content so that its settings file takes
    // precedence, while the rest still comes from the two roots behind it.
    eng::Resources::of(engine()).setRoots({content.path(), ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
    std::vector<std::string> scenes = engine().buildScenes();
    // This scene has no authored content in the test: its name goes on the build list and the
    // builder below makes its objects.
    scenes.push_back("Stage12");
    engine().setBuildScenes(scenes);
    // A stage scene carries its own manager only while it is played alone.
    bool stageHasManager = true;
    engine().setSceneBuilder([&stageHasManager](eng::Engine& e, eng::Scene& scene) -> std::string {
        if (scene.name() != "Stage12" && scene.name() != kPlayScene) return eng::loadSceneContent(e, scene);
        // With the stage scene left empty, the tower scene's manager is the one that findFirst
        // returns further down.
        if (scene.name() == "Stage12" && !stageHasManager) return "";
        auto root = e.createPrototype("GameManager");
        root->addComponent<GameManager>();
        scene.addPrototypeRoot(std::move(root));
        return "";
    });

    // A stage scene of its own, under level select: its number comes from its name, and a cleared
    // stage scores its number.
    useGameType(4);
    // Comes after the game type is set, since the type decides whether the scene's name gives the
    // stage number.
    start("Stage12");
    frames(1);
    EXPECT_EQ(CacheData::Entity().StageNo, 12);
    GameManager* manager = engine().findFirst<GameManager>();
    ASSERT_TRUE(manager);
    plugin().take();
    manager->Begin();
    // These 40 points do not reach the board: the cleared stage reports 12, its own number.
    manager->AddScore(40, 0);
    manager->End(true, 0);
    EXPECT_EQ(callsStarting("reportScore("), std::vector<std::string>{"reportScore(1,12)"});
    // Waits until the first play has gone over to its result before the second half changes type
    // and scene.
    ASSERT_TRUE(framesUntilResult());

    // Under mode select the tower scene loads the stage's scene beside it, and the stage is the key
    // of the best score and the board.
    useGameType(2);
    stageHasManager = false;
    // The tower scene's name holds no number, so the stage is handed over in the cache, before the
    // move that reads it.
    CacheData::Entity().StageNo = 12;
    moveTo(kPlayScene);
    frames(2);
    // The two are the tower scene and the stage's own scene loaded beside it.
    EXPECT_EQ(engine().loadedScenes().size(), 2u);
    manager = engine().findFirst<GameManager>();
    ASSERT_TRUE(manager);
    plugin().take();
    UserData::HighScoreDict().clear();
    manager->Begin();
    manager->AddScore(70, 0);
    manager->End(false, 0);
    // Here the points themselves are reported, 70, and the stage takes the place of the mode, both
    // as the board and as the key of the best score.
    EXPECT_EQ(callsStarting("reportScore("), std::vector<std::string>{"reportScore(12,70)"});
    EXPECT_EQ(UserData::HighScoreDict().get("12"), 70);
}

}  // namespace
}  // namespace st
