/*
 * Checks the play's interface on the loaded scene by tapping objects found by path, then reading
 * what is shown, the game's fields and the stored player data. Most tests enter through startPlay,
 * which marks the guide as done; the guide's own test loads the scene itself. Button presses,
 * count-ups and scene changes take effect as frames run, so frames pass before the checks. The
 * plug-in is scripted: its answers decide whether a video can be offered, and posted messages
 * stand for a video's end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/label.h"
#include "game/data/settings/cache_data.h"
#include "tests/game/tower/tower_play_support.h"

namespace st::test {
namespace {

// The play together with its interface, on the real scene: the guide, pausing, going to the
// background, the reward pop-ups and what the HUD shows.
class TowerInterface : public TowerPlayRun {
protected:
    // A path that finds nothing counts as not shown, the same as an object hidden by itself or
    // through a parent, so a check for false also passes on a mistyped path.
    bool shown(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    /// Taps an interface button as a player would.
    void press(const std::string& path) {
        eng::SceneObject* o = engine().find(path);
        ASSERT_TRUE(o) << path;
        tap(*o);
        frames(1);  // a button acts on the release
    }
    /// A mission cleared for the first time, up to its reward pop-up.
    void clearFirstTime(int stage) {
        startPlay(0, stage);
        Game& g = *game();
        // The tower is taken away under the character, which comes down onto the plate.
        for (auto& chunk : std::vector<eng::Ref<Pattern>>(g.patterns)) {
            // Both lists are walked as copies, so the loops stay valid if destroying a block
            // changes the originals. The null test skips a reference whose block has already gone.
            std::vector<eng::Ref<TileSprite>> blocks = chunk->tiles;
            for (auto& t : blocks)
                if (t) g.DestroyTileSpriteForReset(*t);
        }
        ASSERT_TRUE(runUntil([&] { return shown("Canvas/FirstClearPopup"); }, 10 * 60));
        frames(30);
    }
};

TEST_F(TowerInterface, TheFirstPlayIsTheGuideThreeTapsOnTheBlocksItPointsAt) {
    // startPlay is not used here because it saves FIRST_TIME_TUTORIAL as false, which would keep
    // the guide from running. The mode 60 and stage 4 stored next must give way to an endless
    // play, 0 and 0.
    MainManager::CreateSelf();
    UserData::setCurrentGameMode(60);
    UserData::setCurrentGameStage(4);
    ASSERT_EQ(engine().loadSceneNow("Game"), "");
    frames(2);
    Game& g = *game();
    ASSERT_TRUE(g.isTutorial);
    EXPECT_EQ(g._mode, 0);
    EXPECT_EQ(g._stage, 0);
    EXPECT_EQ(UserData::getCurrentGameStage(), 0);
    EXPECT_EQ(g.patterns.size(), 7u) << "the guide's chunk stands on the start chunks, outside the list";
    ASSERT_TRUE(g.tiles());
    EXPECT_TRUE(shown("Canvas/Tutorial"));
    EXPECT_TRUE(shown("Canvas/Tutorial/Hand1"));
    EXPECT_TRUE(PrefsUtility::Load(PrefKey::RESULT_TUTORIAL, false));

    // Another block does nothing while the guide runs.
    TileSprite* other = g.patterns.front()->tiles.front().get();
    ASSERT_TRUE(other);
    const std::size_t blocksBefore = g.patterns.front()->tiles.size();
    tapBlock(*other);
    EXPECT_EQ(g.patterns.front()->tiles.size(), blocksBefore);
    EXPECT_EQ(g._destinateScore, 0);

    // Hand1 is up from the start, so the tap of step 0 brings Hand2, that of step 1 brings Hand3,
    // and the last tap ends the guide.
    const char* hands[] = {"Canvas/Tutorial/Hand2", "Canvas/Tutorial/Hand3"};
    // Each step waits until the character has come down to its floor, 70 below the one before:
    // heights 26, -44 and -114, within 2 units.
    for (int step = 0; step < 3; step++) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        ASSERT_EQ(g.tutorialGuide()->TutoritalIndex(), step);
        TileSprite* pointed = g.tiles()->front().get();
        ASSERT_TRUE(pointed);
        // The block under the hand's tap mark is the one the guide wants.
        ASSERT_TRUE(runUntil(
            [&] { return std::fabs(character().localPosition().y - (26 - 70.0f * step)) < 2; }, 120));
        frames(20);
        // Where the guide's tap mark is drawn (reference screen, origin top left).
        const eng::Vec2 mark = engine().screen().fromReference({320, 568 - 152});
        // The press goes to a fixed point, (320, 416) on the reference screen, and not to the
        // block's own position, so the step fails if block and mark drift apart.
        engine().input().press(mark);
        frames(1);
        engine().input().release(mark);
        EXPECT_EQ(g._destinateScore, 5 * (step + 1));
        if (step < 2) {
            EXPECT_TRUE(shown(hands[step]));
        }
    }
    EXPECT_EQ(g.tutorialGuide()->TutoritalIndex(), 3);
    EXPECT_FALSE(g.isTutorial);
    EXPECT_FALSE(shown("Canvas/Tutorial"));
    // From here on any block breaks.
    frames(60);
    tapBlock(*g.patterns.front()->tiles.back());
    EXPECT_EQ(g._destinateScore, 20);
    EXPECT_FALSE(PrefsUtility::Load(PrefKey::FIRST_TIME_TUTORIAL, true));
}

TEST_F(TowerInterface, PauseStopsTheClockAndTheTapsAndResumeGivesThemBack) {
    struct Case {
        int stage;
        const char* panel;
    };
    // Stage 0 is the endless play and stage 6 a mission; each has a pause panel of its own, and
    // the other one must stay hidden.
    const Case cases[] = {{0, "Canvas/PausePanel"}, {6, "Canvas/PausePanelMission"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        startPlay(0, c.stage);
        press("Canvas/Pause");
        EXPECT_EQ(engine().time().timeScale(), 0.0f);
        EXPECT_TRUE(manager()->isPausing);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_FALSE(shown(c.stage ? "Canvas/PausePanel" : "Canvas/PausePanelMission"));
        const eng::Vec3 held = character().localPosition();
        frames(30);
        EXPECT_EQ(character().localPosition().y, held.y);
        press(std::string(c.panel) + "/Resume");
        EXPECT_EQ(engine().time().timeScale(), 1.0f);
        EXPECT_FALSE(manager()->isPausing);
        EXPECT_FALSE(shown(c.panel));
        TileSprite* block = game()->patterns.front()->tiles.front().get();
        tapBlock(*block);
        EXPECT_GT(game()->_destinateScore, 0);
    }
}

TEST_F(TowerInterface, GoingToTheBackgroundPausesUnlessAPopUpShows) {
    startPlay(0, 0);
    engine().broadcastAppPause(true);
    frames(1);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(engine().time().timeScale(), 0.0f);
    engine().broadcastAppPause(false);
    frames(1);
    EXPECT_TRUE(shown("Canvas/PausePanel")) << "coming back leaves the play paused";
    press("Canvas/PausePanel/Resume");

    // With a video on hand the fall leads to the continue offer instead of ending the play, which
    // provides the pop-up that must hold the pause back.
    plugin().answers["_IsCanShowVideo"] = true;
    pushOff();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/ContinuePopup"); }, 600));
    engine().broadcastAppPause(true);
    frames(1);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(TowerInterface, TheContinueOfferIsAnsweredWithItsButtons) {
    plugin().answers["_IsCanShowVideo"] = true;
    startPlay(0, 0);
    pushOff();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/ContinuePopup"); }, 600));
    frames(5);
    plugin().take();
    press("Canvas/ContinuePopup/Yes");
    EXPECT_EQ(plugin().take().back(), "_ShowMovieAd()");
    // The video's end comes back from the plug-in.
    plugin().post("NativeManager", "FinishedPlayingMovieAd", "true");
    frames(2);
    EXPECT_FALSE(shown("Canvas/ContinuePopup"));
    EXPECT_TRUE(manager()->IsPlayingGame());
    EXPECT_NEAR(character().localPosition().x, 0, 1);
}

TEST_F(TowerInterface, TheFirstClearRewardIsPaidPlainOrDoubledAfterAVideo) {
    struct Case {
        bool video;
        bool watch;
        int coins;
        int waitFrames;
    };
    // With no video to offer the reward is 30, with a declined one 30 and with a watched one 60.
    // The watched case allows 31 frames for the move to the result instead of 1.
    const Case cases[] = {{false, false, 30, 1}, {true, false, 30, 1}, {true, true, 60, 31}};
    // A stage can be cleared for the first time only once, so the three cases use stages 2, 3 and
    // 4.
    int stage = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.video) + std::to_string(c.watch));
        plugin().answers["_IsCanShowVideo"] = c.video;
        const int coins = UserData::coinCount();
        clearFirstTime(stage);
        EXPECT_TRUE(UserData::isUnlockStage(stage));
        EXPECT_TRUE(PrefsUtility::Load(PrefKey::FIRST_CLEAR, false));
        EXPECT_EQ(shown("Canvas/FirstClearPopup/Video"), c.video);
        if (c.watch) {
            press("Canvas/FirstClearPopup/Video");
            plugin().post("NativeManager", "FinishedPlayingMovieAd", "true");
            frames(2);
            ASSERT_TRUE(shown("Canvas/FirstClearAfterVideoPopup"));
            frames(10);
            press("Canvas/FirstClearAfterVideoPopup/Get");
        } else {
            press("Canvas/FirstClearPopup/No");
        }
        // The coins are checked before the frames that bring the result, so they have to be paid
        // by the button press and not by the scene change.
        EXPECT_EQ(UserData::coinCount(), coins + c.coins);
        EXPECT_EQ(UserData::isPlayWin(), 1);
        frames(c.waitFrames);
        EXPECT_EQ(sceneName(), "Result");
        EXPECT_TRUE(CacheData::Entity().IsClear);
        stage++;
    }
}

TEST_F(TowerInterface, TheHudFollowsScoreAndCoinsAndStepsAsideInMissions) {
    UserData::coinCount(9);
    startPlay(0, 0);
    auto* score = engine().find("Canvas/Score/Label")->getComponent<eng::Label>();
    auto* coins = engine().find("Canvas/CoinHud/CoinLabel")->getComponent<eng::Label>();
    EXPECT_EQ(score->text, "0");
    EXPECT_EQ(coins->text, "9");
    // The icon gives way as the number gains a digit: with 9 coins its x is 300, with 10 it is
    // 283.
    EXPECT_FLOAT_EQ(engine().find("Canvas/CoinHud/CoinLabel/IconAnchor/Icon")->localPosition().x, 300);
    game()->AddScore(15);
    game()->AddCoin(1);
    frames(20);
    EXPECT_EQ(score->text, "15");
    EXPECT_EQ(coins->text, "10");
    EXPECT_FLOAT_EQ(engine().find("Canvas/CoinHud/CoinLabel/IconAnchor/Icon")->localPosition().x, 283);
    EXPECT_FLOAT_EQ(engine().find("Canvas/CoinHud/CoinLabel")->localPosition().y, 530);

    // The label pointers found above belong to the scene that is left here, so the checks after
    // the move look their objects up again.
    moveTo("Result");
    UserData::setCurrentGameStage(3);
    moveTo("Game");
    frames(2);
    EXPECT_FALSE(shown("Canvas/Score"));
    EXPECT_FLOAT_EQ(engine().find("Canvas/CoinHud/CoinLabel")->localPosition().y, 640);
    EXPECT_TRUE(shown("Canvas/MissionBanner"));
}

}  // namespace
}  // namespace st::test
