/*
 * Asks the effect manager for sounds in a running game and counts how many sources play each one.
 * Effects share a fixed pool of thirty sources, so a request finds room only while one is free.
 * Delays run on game time, and a mute set before a delay ends keeps the effect silent. The last
 * tests follow the mute setting out to the two on-screen buttons and the music.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/data/constants/audio_name.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using SEManagerTest = GameRun;

TEST_F(SEManagerTest, TheThirtyFirstOverlappingEffectIsDropped) {
    start();
    frames(1);
    SEManager* se = SEManager::Instance();
    // No frame runs between the plays, so none can end and all thirty sources are taken.
    for (int i = 0; i < 30; i++) se->PlaySE(AudioName::SE_TAP, 0, 1.5f, 0.5f);
    EXPECT_EQ(playing(AudioName::SE_TAP), 30);
    se->PlaySE(AudioName::SE_ITEM);
    EXPECT_EQ(playing(AudioName::SE_ITEM), 0);
    EXPECT_EQ(playing(AudioName::SE_TAP), 30);
    // After the name come delay, pitch and volume; the front source still has the values of its
    // own play after the dropped request.
    const auto& first = se->AudioSources().front();
    EXPECT_EQ(first->pitch(), 1.5f);
    EXPECT_EQ(first->volume(), 0.5f);

    se->StopSE(AudioName::SE_TAP);
    EXPECT_EQ(playing(AudioName::SE_TAP), 0);
    // Stopping frees the sources at once, with no frame in between.
    se->PlaySE(AudioName::SE_ITEM);
    EXPECT_EQ(playing(AudioName::SE_ITEM), 1);
}

TEST_F(SEManagerTest, ADelayedEffectWaitsForGameTimeAndHeedsAMuteMadeMeanwhile) {
    start();
    frames(1);
    SEManager* se = SEManager::Instance();
    se->PlaySE(AudioName::SE_CHEER_1, 0.5f);
    engine().time().setTimeScale(0);
    frames(60);
    EXPECT_EQ(playing(AudioName::SE_CHEER_1), 0);
    engine().time().setTimeScale(1);
    // The delay of 0.5 s is 30 frames, and one more gets past the boundary.
    frames(31);
    EXPECT_EQ(playing(AudioName::SE_CHEER_1), 1);

    se->PlaySE(AudioName::SE_ITEM, 0.5f);
    frames(10);
    UserData::IsMute(true);
    // 10 + 30 frames go ten beyond the moment the effect was due.
    frames(30);
    EXPECT_EQ(playing(AudioName::SE_ITEM), 0);
}

TEST_F(SEManagerTest, AFileThatIsNoSoundStopsTheClipTableWithAnError) {
    eng::test::TempDir extra;
    extra.write("Audio/SE/AAA_notes.txt", "not a sound");
    // The roots have to be set before start(), during which the clip tables are filled and the
    // errors logged.
    eng::Resources::of(engine()).setRoots({extra.path(), ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR});
    eng::LogCapture log;
    start();
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "SEManager: "));
    EXPECT_TRUE(log.contains(eng::LogLevel::Error, "AAA_notes"));
    SEManager* se = SEManager::Instance();
    // One bad file leaves the effect table empty, yet the sources are still made and the music's
    // own table is filled.
    EXPECT_EQ(se->ClipCount(), 0u);
    EXPECT_EQ(se->AudioSources().size(), 30u);
    EXPECT_EQ(BGMManager::Instance()->ClipCount(), 3u);
}

TEST_F(SEManagerTest, PitchChangesReachEverySource) {
    start();
    SEManager* se = SEManager::Instance();
    se->ChangePitch(1.25f);
    for (const auto& s : se->AudioSources()) EXPECT_EQ(s->pitch(), 1.25f);
    se->PlaySE(AudioName::SE_TAP, 0, 2.0f);  // an effect's own pitch is for that play
    se->ChangePitch(1.25f);                  // unchanged: left alone
    EXPECT_EQ(se->AudioSources().front()->pitch(), 2.0f);
    // A new value reaches even a source whose pitch was set by a single play.
    se->ChangePitch(0.5f);
    EXPECT_EQ(se->AudioSources().front()->pitch(), 0.5f);
}

TEST_F(SEManagerTest, BadNamesAreReportedAndIgnored) {
    start();
    frames(1);
    eng::LogCapture log;
    SEManager::Instance()->PlaySE("");
    // The message comes although no frame runs: the name is checked on request, not when the delay
    // ends.
    SEManager::Instance()->PlaySE("SE_Nothing", 0.5f);
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "SE名空です。"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Info, "SE_Nothingという名前のSEがありません"));
}

// The sound of the press is decided before the setting flips: heard when muting, not when unmuting.
TEST_F(SEManagerTest, TheMuteButtonsSoundOnlyWhenGoingSilent) {
    start();
    frames(2);
    eng::SceneObject* on = engine().find("Canvas/SoundOn");
    eng::SceneObject* off = engine().find("Canvas/SoundOff");
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    click("Canvas/SoundOn");
    EXPECT_TRUE(UserData::IsMute());
    // Muting stops the music but lets an effect that has already begun go on.
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 1);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_EQ(music(), "");

    // Removes the first press's sound, so that the zero below speaks for the second press alone.
    SEManager::Instance()->StopSE(AudioName::SE_BUTTON);
    frames(1);
    click("Canvas/SoundOff");
    EXPECT_FALSE(UserData::IsMute());
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 0);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(music(), "BGM_Title");
}

TEST_F(SEManagerTest, AScreenOpenedWhileMutedShowsTheMutedButton) {
    UserData::IsMute(true);
    start();
    frames(2);
    EXPECT_FALSE(engine().find("Canvas/SoundOn")->activeSelf());
    EXPECT_TRUE(engine().find("Canvas/SoundOff")->activeSelf());
    EXPECT_EQ(music(), "");
    SEManager::Instance()->PlaySE(AudioName::SE_BUTTON);
    EXPECT_EQ(playing(AudioName::SE_BUTTON), 0);
}

}  // namespace
}  // namespace st::test
