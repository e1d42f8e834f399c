/*
 * Plays endless, mission and time-attack games on the real scene and checks how the tower is laid,
 * what a tap earns, when the sky changes and how a play ends. Mode and stage are stored before the
 * scene is loaded, because they decide what gets built. Score and coins exist twice: the
 * _destinate fields jump at once, while the manager's totals catch up over the following frames.
 * Endings are reached by pushing the character off or letting the clock run out; then the cached
 * result, the stored flags and the scene name are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "game/data/settings/cache_data.h"
#include "game/tower/play_rules.h"
#include "game/tower/sky_phase.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

class TowerPlay : public TowerPlayRun {
protected:
    /// The first block under the character in the top chunk that is not a coin.
    TileSprite* topBlock(bool coin = false) {
        // Chunks are searched in list order, from the top down, and the search goes on into lower
        // chunks when the top one has no match. With `coin` set only coin blocks match; nullptr
        // means the whole tower has none.
        for (auto& chunk : game()->patterns)
            for (auto& t : chunk->tiles)
                if (t && (t->tileId == "coin") == coin) return t.get();
        return nullptr;
    }
    int liveBlocks() {
        int n = 0;
        // This counts list entries, empty references included, so a block that is destroyed but
        // left in its chunk's list would still be counted.
        for (auto& chunk : game()->patterns) n += static_cast<int>(chunk->tiles.size());
        return n;
    }
};

TEST_F(TowerPlay, AnEndlessPlayStartsOnSevenStartChunksWithTheSkinsAtlas) {
    UserData::setLastUseSkin(4);
    startPlay(0, 0);
    Game& g = *game();
    ASSERT_EQ(g.patterns.size(), 7u);
    // Each chunk hangs directly under the one before it, 70 units per floor: if the first had 3
    // floors, the second would stand at -210. After the loop `top` is the bottom of the whole
    // tower.
    float top = 0;
    for (auto& chunk : g.patterns) {
        EXPECT_EQ(chunk->patternIndex(), 0);
        EXPECT_FLOAT_EQ(chunk->object().localPosition().y, top);
        top -= 70.0f * static_cast<float>(chunk->floors);
    }
    EXPECT_FLOAT_EQ(g._currentY, top);
    EXPECT_FLOAT_EQ(g.floor->localPosition().y, top - 10);
    EXPECT_FLOAT_EQ(g._firstHexaPosX, 0);
    EXPECT_EQ(g.clouds.size(), 4u);
    for (std::size_t i = 0; i < g.clouds.size(); i++) {
        float y = g.clouds[i]->object().localPosition().y;
        // Clouds are spaced 450 apart, each with 69 units of leeway, so only a range can be
        // checked: cloud 2 lies between -500 and -431.
        EXPECT_GE(y, 400 - 450.0f * i);
        EXPECT_LE(y, 469 - 450.0f * i);
        EXPECT_TRUE(g.clouds[i]->type() == 1 || g.clouds[i]->type() == 2);
    }
    ASSERT_TRUE(manager()->currentTileAtlas);
    EXPECT_EQ(manager()->currentTileAtlas->path(), "Atlas/Atlas_003");
    auto* sprite = topBlock()->object().getComponent<eng::Sprite>();
    EXPECT_EQ(sprite->atlas, manager()->currentTileAtlas);
    EXPECT_TRUE(sprite->spriteName.starts_with("main_block_4_")) << sprite->spriteName;
    EXPECT_TRUE(g._score->activeSelf());
    EXPECT_FALSE(g._missionSprite->object().activeSelf());
    EXPECT_FALSE(g._timeAttackSprite->object().activeSelf());
    EXPECT_FALSE(g.isTutorial);
}

TEST_F(TowerPlay, AMissionIsItsOneTowerOnTheFirstAtlasWithItsBanner) {
    // A skin other than the first is stored on purpose: the mission must ignore it and use the
    // first atlas and its blocks.
    UserData::setLastUseSkin(3);
    startPlay(0, 5);
    Game& g = *game();
    ASSERT_EQ(g.patterns.size(), 1u);
    EXPECT_EQ(g.patterns[0]->patternIndex(), 38);
    EXPECT_EQ(g.patterns[0]->object().name(), "Pattern_38");
    EXPECT_EQ(manager()->currentTileAtlas->path(), "Atlas/Atlas_001");
    EXPECT_TRUE(topBlock()->object().getComponent<eng::Sprite>()->spriteName.starts_with("main_block_1_"));
    EXPECT_TRUE(g._missionSprite->object().activeSelf());
    EXPECT_FALSE(g._score->activeSelf());
    // The tower does not grow below a mission.
    frames(30);
    EXPECT_EQ(g.patterns.size(), 1u);
}

TEST_F(TowerPlay, TimeAttackShowsItsBannerTheFirstTimeAndTheClockAfterwards) {
    engine().platform().systemLanguage = "en";
    startPlay(30, 0, true);
    EXPECT_TRUE(game()->_isFirstTime30);
    EXPECT_TRUE(game()->_timeAttackSprite->object().activeSelf());
    EXPECT_EQ(game()->_timeAttackSprite->spriteName, "challenge_text_30_en");
    // The default is true, so false proves that the play itself saved the flag once the banner had
    // been shown.
    EXPECT_FALSE(PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL_30, true));

    // The second entry avoids startPlay, which would save the first-time flag as false itself and
    // so hide whether the game had done it.
    moveTo("Game");
    frames(1);
    EXPECT_FALSE(game()->_timeAttackSprite->object().activeSelf());
    EXPECT_TRUE(game()->_timeAttackLabel->object().activeSelf());
    EXPECT_EQ(game()->_timeAttackLabel->text, "30.00");
    EXPECT_FLOAT_EQ(game()->_timeCount, 30);
}

TEST_F(TowerPlay, ATapBreaksTheBlockUnderItAndScoreAndCoinsCountUp) {
    UserData::coinCount(10);
    startPlay(0, 0);
    Game& g = *game();
    TileSprite* block = topBlock();
    ASSERT_TRUE(block);
    const int before = liveBlocks();
    tapBlock(*block);
    EXPECT_EQ(liveBlocks(), before - 1);
    EXPECT_EQ(g._destinateScore, 5);
    EXPECT_EQ(playing("SE_Tap"), 1);
    frames(10);
    EXPECT_EQ(manager()->Score(), 5);

    // A coin block in a random chunk further down: make one and break it.
    TileSprite* coin = nullptr;
    // Chunks are drawn at random, so the tower is extended until a coin block turns up, by at most
    // 200 chunks.
    for (int i = 0; i < 200 && !coin; i++) {
        g.CreateMap();
        coin = topBlock(true);
    }
    ASSERT_TRUE(coin);
    // Called directly, this only removes the block; the coin comes from the AddCoin call after it.
    // That is why the total goes from 10 to exactly 11 and the score stays at 5.
    g.DestroyTileSprite(*coin);
    g.AddCoin(1);
    frames(2);
    EXPECT_EQ(manager()->Coin(), 11);
    EXPECT_EQ(UserData::coinCount(), 11);
    EXPECT_EQ(g._destinateScore, 5);
}

// The press reaches the game in the frame it arrives in: by the end of that one frame the block is
// gone from its chunk and from the scene, and its effect has begun. A tap shorter than a
// frame (pressed and released before the frame runs) counts as well.
TEST_F(TowerPlay, APressBreaksItsBlockWithinTheFrameItArrivesIn) {
    struct Case {
        const char* name;
        bool releasedBeforeTheFrame;
        bool lowestOnScreen;  // else the first block of the top chunk
    };
    for (const Case& c :
         {Case{"top block, held", false, false}, Case{"top block, released at once", true, false},
          Case{"lowest block on the screen", false, true}}) {
        SCOPED_TRACE(c.name);
        startPlay(0, 0);
        Game& g = *game();
        TileSprite* block = c.lowestOnScreen ? nullptr : topBlock();
        // Screen y grows downwards, so the largest y is the lowest block. Starting at -1 lets the
        // first block on the screen win, and points within 40 of the bottom edge are left out.
        float lowest = -1;
        if (c.lowestOnScreen)
            for (auto& chunk : g.patterns)
                for (auto& t : chunk->tiles) {
                    auto at = t ? engine().screenPointOf(t->object()) : std::nullopt;
                    if (at && at->y < engine().screen().height - 40 && at->y > lowest) {
                        lowest = at->y;
                        block = t.get();
                    }
                }
        ASSERT_TRUE(block);
        // The reference turns false when the block is destroyed, whereas the raw pointer would
        // dangle. Everything needed from the block is therefore read before the frame runs.
        eng::Ref<TileSprite> ref(block);
        const eng::SceneObject* point = block->object().find("Tap");
        auto at = engine().screenPointOf(point ? *point : block->object());
        ASSERT_TRUE(at);
        const int before = liveBlocks();
        const bool coin = block->tileId == "coin";
        const int scoreBefore = g._destinateScore, coinsBefore = g._destinateCoin;
        engine().input().press(*at);
        if (c.releasedBeforeTheFrame) engine().input().release(*at);
        frames(1);
        EXPECT_FALSE(ref) << "the block outlived the frame of its press";
        EXPECT_EQ(liveBlocks(), before - 1);
        for (auto& chunk : game()->patterns)
            for (auto& t : chunk->tiles) EXPECT_TRUE(t) << "a chunk keeps a freed block";
        EXPECT_EQ(g._destinateScore - scoreBefore, coin ? 0 : 5);
        EXPECT_EQ(g._destinateCoin - coinsBefore, coin ? 1 : 0);
        EXPECT_NE(engine().findFirst<Broken>(), nullptr);
        if (!c.releasedBeforeTheFrame) engine().input().release(*at);
        frames(1);
        EXPECT_EQ(liveBlocks(), before - 1) << "a held press broke a second block";
    }
}

TEST_F(TowerPlay, ATapOnTheCharacterOrTheSkyBreaksNothing) {
    startPlay(0, 0);
    const int before = liveBlocks();
    tap(character());
    // Beside the tower: no collider at all.
    engine().input().press({20, 700});
    frames(1);
    engine().input().release({20, 700});
    EXPECT_EQ(liveBlocks(), before);
    EXPECT_EQ(game()->_destinateScore, 0);
}

TEST_F(TowerPlay, TheSkyChangesEvery300PointsAndComesBackToDay) {
    startPlay(0, 0);
    Game& g = *game();
    struct Step {
        int phase;
        bool stars;
    };
    // The score passes 300, 600 and 900, and the phases run 2, 3 and back to 1; stars show in
    // phase 3 only.
    const Step steps[] = {{2, false}, {3, true}, {1, false}};
    for (const Step& s : steps) {
        g.AddScore(300);
        frames(150);  // the colour tween takes 2 s
        EXPECT_EQ(g._currentBackgroundIndex, s.phase);
        EXPECT_EQ(g.star->object().activeSelf(), s.stars);
        const eng::Color want = skyPhase(s.phase)->background, got = g.gameCamera->background;
        EXPECT_NEAR(got.r, want.r, 1e-4);
        EXPECT_NEAR(got.g, want.g, 1e-4);
        EXPECT_NEAR(got.b, want.b, 1e-4);
        // Night hides the clouds; day shows them again.
        for (auto& c : g.clouds) {
            if (s.phase != 2) {
                EXPECT_EQ(c->object().activeSelf(), s.phase == 1);
            }
        }
    }
    // 295 + 10 jumps over the multiple and changes nothing.
    g.ResetScore();
    // The score goes 0, 295, 305: it crosses 300 without ever equalling it, and only an exact
    // multiple moves the sky on.
    g.AddScore(295);
    g.AddScore(10);
    EXPECT_EQ(g._currentBackgroundIndex, 1);
}

TEST_F(TowerPlay, TheTapThatReachesAMultipleOf300MovesTheSkyOnAndACoinNever) {
    startPlay(0, 0);
    Game& g = *game();
    // Setting the target directly skips the sky check of AddScore, so the single tap worth 5
    // points is what reaches 300.
    g._destinateScore = 295;
    tapBlock(*topBlock());
    EXPECT_EQ(g._destinateScore, 300);
    EXPECT_EQ(g._currentBackgroundIndex, 2);
    // A coin block at a multiple leaves the sky as it is.
    TileSprite* coin = nullptr;
    for (int i = 0; i < 200 && !coin; i++) {
        g.CreateMap();
        coin = topBlock(true);
    }
    ASSERT_TRUE(coin);
    frames(30);
    tapBlock(*coin);
    EXPECT_EQ(g._destinateCoin, 1);
    // The score still stands on a multiple here, so if coins also set off the sky check, the phase
    // would have moved on to 3.
    EXPECT_EQ(g._destinateScore, 300);
    EXPECT_EQ(g._currentBackgroundIndex, 2);
}

TEST_F(TowerPlay, AFallIsRaisedWithTheCountUpStillOwedAndTheResultShowsItAll) {
    startPlay(0, 0);
    Game& g = *game();
    std::vector<OutcomeReport> reports;
    g.OnPlayOutcome.subscribe([&](const OutcomeReport& r) { reports.push_back(r); });
    g.AddScore(100);
    g.AddCoin(2);
    pushOff();
    ASSERT_TRUE(runUntil([&] { return !manager()->IsPlayingGame(); }, 600));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports[0].outcome, PlayOutcome::Fell);
    EXPECT_GT(reports[0].owedScore, 0) << "the fall came before the count-up was done";
    EXPECT_EQ(reports[0].owedCoin, 0);
    // The points still owed at the moment of the fall are added when the play ends, so both the
    // manager and the cached result hold the full 100.
    EXPECT_EQ(manager()->Score(), 100);
    EXPECT_EQ(CacheData::Entity().CurrentScore, 100);
    EXPECT_EQ(CacheData::Entity().CurrentCoin, 2);
    // Until the scene changes the loop finds the fall again, with nothing more owed.
    frames(3);
    // One report came with the fall and one with each of the three frames after it, so a
    // subscriber has to cope with repeated reports.
    ASSERT_EQ(reports.size(), 4u);
    for (const OutcomeReport& r : reports) EXPECT_EQ(r.outcome, PlayOutcome::Fell);
    EXPECT_EQ(reports.back().owedScore, 0);
}

TEST_F(TowerPlay, AFallWithoutAVideoEndsTheEndlessPlayAndMovesToTheResultAfterASecond) {
    startPlay(0, 0);
    pushOff();
    ASSERT_TRUE(runUntil([&] { return !manager()->IsPlayingGame(); }, 600));
    EXPECT_FALSE(game()->continueVideoPopUp->activeSelf());
    EXPECT_EQ(UserData::isPlayWin(), 0);
    EXPECT_EQ(playing("SE_Gameover"), 1);
    // The two checks bracket the delay: after 55 frames the play is still up, after 65 the result
    // is there.
    frames(55);
    EXPECT_EQ(sceneName(), "Game");
    frames(10);
    EXPECT_EQ(sceneName(), "Result");
    EXPECT_FALSE(CacheData::Entity().IsClear);
}

TEST_F(TowerPlay, AContinueRebuildsTheLiveChunksBelowTheFallAndASecondFallEndsThePlay) {
    plugin().answers["_IsCanShowVideo"] = true;
    startPlay(0, 0);
    Game& g = *game();
    // Let the tower grow a little, then fall.
    frames(5);
    // The chunk indexes are noted so that the rebuilt tower can be compared with the fallen one:
    // the same chunks in the same order, not newly drawn ones.
    std::vector<int> before;
    for (auto& c : g.patterns) before.push_back(c->patternIndex());
    pushOff();
    ASSERT_TRUE(runUntil([&] { return g.continueVideoPopUp->activeSelf(); }, 600));
    EXPECT_TRUE(manager()->IsPlayingGame());
    frames(30);  // the loop waits while the offer shows
    EXPECT_TRUE(g.continueVideoPopUp->activeSelf());
    // The camera height is read before continuing because the new tower's top is derived from it;
    // the character then starts 70 units, one floor, above that top.
    const float cameraY = g.gameCamera->object().position().y;

    manager()->ContinueGame(true);
    EXPECT_FALSE(g.continueVideoPopUp->activeSelf());
    std::vector<int> after;
    for (auto& c : g.patterns) after.push_back(c->patternIndex());
    EXPECT_EQ(after, before);
    const float top = characterYForCamera(cameraY);
    EXPECT_FLOAT_EQ(g.patterns.front()->object().localPosition().y, top);
    EXPECT_FLOAT_EQ(character().localPosition().y, top + 70);
    EXPECT_FLOAT_EQ(character().localPosition().x, g._firstHexaPosX);
    frames(60);
    EXPECT_TRUE(manager()->IsPlayingGame());
    EXPECT_NEAR(character().localPosition().x, 0, 20);

    // A video could still be shown, so the missing offer comes from the continue having been used
    // once already in this play.
    pushOff();
    ASSERT_TRUE(runUntil([&] { return !manager()->IsPlayingGame(); }, 600));
    EXPECT_FALSE(g.continueVideoPopUp->activeSelf());
}

TEST_F(TowerPlay, DecliningTheContinueEndsThePlayOnTheNextFrame) {
    plugin().answers["_IsCanShowVideo"] = true;
    startPlay(0, 0);
    pushOff();
    ASSERT_TRUE(runUntil([&] { return game()->continueVideoPopUp->activeSelf(); }, 600));
    manager()->ContinueGame(false);
    frames(1);
    EXPECT_FALSE(manager()->IsPlayingGame());
}

TEST_F(TowerPlay, TimeAttackNeverOffersAContinueAndEndsWhenTheTimeRunsOut) {
    plugin().answers["_IsCanShowVideo"] = true;
    startPlay(30, 0);
    Game& g = *game();
    // The clock stands still until the first block is broken, so without this tap the wait below
    // would run into its limit.
    tapBlock(*topBlock());
    EXPECT_TRUE(g._isShouldStartCounting);
    ASSERT_TRUE(runUntil([&] { return g._timeCount <= 5.5f; }, 30 * 60));
    frames(1);
    EXPECT_EQ(g._timeAttackLabel->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_TRUE(g._timeAttackEffectLabel->object().activeSelf());
    ASSERT_TRUE(runUntil([&] { return !manager()->IsPlayingGame(); }, 6 * 60));
    EXPECT_EQ(g._timeAttackLabel->text, "0 .00");
    EXPECT_FALSE(g.continueVideoPopUp->activeSelf());
    // The move to the result takes longer than after an endless fall: still in the play after 85
    // frames, gone after 95.
    frames(85);
    EXPECT_EQ(sceneName(), "Game");
    frames(10);
    EXPECT_EQ(sceneName(), "Result");
    // Falling in a time-attack play ends it without an offer as well.
    UserData::setCurrentGameMode(30);
    moveTo("Game");
    frames(1);
    // The play must really be running before the push; otherwise the wait for its end would be
    // over at once and prove nothing.
    expectBegun();
    pushOff();
    ASSERT_TRUE(runUntil([&] { return !manager()->IsPlayingGame(); }, 600));
    EXPECT_FALSE(game()->continueVideoPopUp->activeSelf());
}

TEST_F(TowerPlay, AMissionFallFailsTheStageAndClearsTheRewardFlags) {
    startPlay(0, 3);
    // The flag is set after the play has begun, so that the fall has something to clear. The reads
    // below default to true, so a key that was never saved would fail them.
    PrefsUtility::Save(PrefKey::FIRST_CLEAR, true);
    pushOff(260);
    ASSERT_TRUE(runUntil([&] { return !manager()->IsPlayingGame(); }, 900));
    EXPECT_FALSE(PrefsUtility::Load(PrefKey::FIRST_CLEAR, true));
    EXPECT_FALSE(PrefsUtility::Load(PrefKey::GET_NEW_CHAR, true));
    EXPECT_FALSE(UserData::isUnlockStage(3));
    frames(95);
    EXPECT_EQ(sceneName(), "Result");
}

TEST_F(TowerPlay, BadModeAndStageInThePlayerDataPlayTheClosestPlayThatExists) {
    struct Case {
        int mode, stage, playedMode, playedStage;
    };
    // An unknown mode such as 45 becomes 0, a negative stage becomes 0, and stages above 21 become
    // 21, in time attack too.
    const Case cases[] = {{45, 0, 0, 0}, {0, -3, 0, 0}, {0, 40, 0, 21}, {30, 22, 30, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.stage));
        UserData::setCurrentGameMode(c.mode);
        UserData::setCurrentGameStage(c.stage);
        PlaySettings s = sanitizePlaySettings(c.mode, c.stage);
        EXPECT_EQ(s.mode, c.playedMode);
        EXPECT_EQ(s.stage, c.playedStage);
        EXPECT_EQ(UserData::getCurrentGameMode(), c.playedMode);
        EXPECT_EQ(UserData::getCurrentGameStage(), c.playedStage);
    }
    // Stage 99 is played as stage 21, whose tower is chunk 54. Stage 5 has chunk 38 in the mission
    // test above, 33 more than the stage in both cases.
    startPlay(0, 99);
    ASSERT_EQ(game()->patterns.size(), 1u);
    EXPECT_EQ(game()->patterns[0]->patternIndex(), 54);
}

}  // namespace
}  // namespace st::test

namespace st::test {
namespace {

TEST_F(TowerPlay, MissingChunkTemplatesAreReportedAndTheStartChunkStandsIn) {
    // The steps of startPlay are written out because the templates must be cut after the scene is
    // loaded but before its first frame lays the tower; the log capture has to start before that
    // frame as well.
    MainManager::CreateSelf();
    PrefsUtility::Save(PrefKey::FIRST_TIME_TUTORIAL, false);
    UserData::setCurrentGameMode(0);
    UserData::setCurrentGameStage(5);
    ASSERT_EQ(engine().loadSceneNow("Game"), "");
    // Only the start chunk and the first endless ones are there.
    engine().findFirst<Game>()->chunkTemplates.resize(4);
    eng::LogCapture log;
    frames(2);
    Game& g = *game();
    EXPECT_TRUE(
        log.contains(eng::LogLevel::Error, "Game: no tower for mission stage 5; the start chunk stands in"));
    ASSERT_EQ(g.patterns.size(), 1u);
    EXPECT_EQ(g.patterns[0]->patternIndex(), 0);

    // An endless tower keeps growing on start chunks where a drawn template is missing.
    for (int i = 0; i < 30; i++) g.CreateMap();
    // The mission's one chunk plus 30 more: a missing template is replaced each time and never
    // leaves a gap in the tower.
    EXPECT_EQ(g.patterns.size(), 31u);
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "Game: no chunk template"));
}

}  // namespace
}  // namespace st::test
