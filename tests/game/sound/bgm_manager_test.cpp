/*
 * Drives the music manager inside a running game and checks which track sounds, from what position
 * and at what volume. The tests start the game, let the scene switcher ask for the first track,
 * then act on the singleton and read its one audio source. Fades advance with game time, so the
 * frames run and the time scale decide how far they get. Muting goes through UserData, and an
 * empty music() means silence.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/data/constants/audio_name.h"
#include "tests/game/app/game_run.h"

namespace st::test {
namespace {

using BGMManagerTest = GameRun;

TEST_F(BGMManagerTest, EachSceneGetsItsMusic) {
    start();
    frames(2);  // the switcher handles the first scene a moment after it starts
    EXPECT_EQ(music(), "BGM_Title");
    struct Case {
        const char* scene;
        const char* music;
    };
    // Collection to Game to Gacha leaves the title track and comes back to it; Gacha to ModeSelect
    // to Title keeps it throughout.
    const Case route[] = {{"Game", "BGM_InGame"}, {"Result", "BGM_Result"}, {"Collection", "BGM_Title"},
                          {"Game", "BGM_InGame"}, {"Gacha", "BGM_Title"},   {"ModeSelect", "BGM_Title"},
                          {"Title", "BGM_Title"}};
    for (const auto& c : route) {
        moveTo(c.scene);
        EXPECT_EQ(music(), c.music) << c.scene;
    }
}

TEST_F(BGMManagerTest, ATrackAlreadyPlayingGoesOnAndAnotherSwitchesAtFullVolume) {
    start();
    frames(2);
    BGMManager* bgm = BGMManager::Instance();
    eng::AudioSource* source = bgm->Source();
    frames(30);
    double position = source->time();
    ASSERT_GT(position, 0.0);
    bgm->PlayBGM(AudioName::BGM_TITLE);
    // No frame has run since the position was read, so exact equality holds; a restart would give
    // 0.
    EXPECT_EQ(source->time(), position);

    bgm->FadeOutBGM();
    frames(30);
    ASSERT_LT(source->volume(), 1.0f);
    bgm->PlayBGM(AudioName::BGM_TITLE);  // the same track: the fade goes on
    EXPECT_TRUE(bgm->IsFadeOut());
    bgm->PlayBGM(AudioName::BGM_RESULT);
    EXPECT_EQ(music(), "BGM_Result");
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_FALSE(bgm->IsFadeOut());
}

TEST_F(BGMManagerTest, AFadeOutHoldsWhileTheGameClockIsStoppedThenStartsTheNextTrack) {
    start();
    frames(2);
    BGMManager* bgm = BGMManager::Instance();
    eng::AudioSource* source = bgm->Source();
    bgm->FadeOutBGM(AudioName::BGM_RESULT);
    frames(30);  // half a second: a little under half the volume gone
    float reached = source->volume();
    // 0.9 of the volume goes per second, so 0.55 is left; the tolerance of 0.02 covers one frame's
    // step of 0.015.
    EXPECT_NEAR(reached, 1.0f - 0.9f * 0.5f, 0.02f);
    engine().time().setTimeScale(0);
    // Two seconds of frames, longer than the whole fade, so one that ignored the time scale would
    // have switched tracks.
    frames(120);
    EXPECT_EQ(source->volume(), reached);
    EXPECT_EQ(music(), "BGM_Title");
    engine().time().setTimeScale(1);
    // 30 + 37 = 67 frames make 1.117 s, against the 1.111 s the fade needs.
    frames(37);  // just past 1 / 0.9 s of game time in all
    EXPECT_EQ(music(), "BGM_Result");
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_FALSE(bgm->IsFadeOut());
}

TEST_F(BGMManagerTest, PauseAbandonsAFadeAndResumeContinues) {
    start();
    frames(20);
    BGMManager* bgm = BGMManager::Instance();
    eng::AudioSource* source = bgm->Source();
    bgm->FadeOutBGM();
    frames(10);
    bgm->Pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_EQ(source->volume(), 1.0f);
    EXPECT_FALSE(bgm->IsFadeOut());
    double position = source->time();
    frames(10);
    bgm->Resume();
    EXPECT_EQ(music(), "BGM_Title");
    EXPECT_EQ(source->time(), position);
}

TEST_F(BGMManagerTest, MutingStopsTheMusicAndUnmutingStartsTheLastRequestFromTheBeginning) {
    start();
    frames(2);
    BGMManager* bgm = BGMManager::Instance();
    frames(30);
    UserData::IsMute(true);
    EXPECT_EQ(music(), "");
    bgm->PlayBGM(AudioName::BGM_IN_GAME);  // remembered while muted
    EXPECT_EQ(music(), "");
    UserData::IsMute(false);
    EXPECT_EQ(music(), "BGM_InGame");
    // Unmuting is a new start, not a resume.
    EXPECT_EQ(bgm->Source()->time(), 0.0);
}

TEST_F(BGMManagerTest, BadNamesAreWarnedAboutAndIgnored) {
    start();
    frames(2);
    BGMManager* bgm = BGMManager::Instance();
    eng::LogCapture log;
    bgm->PlayBGM("");
    bgm->PlayBGM("BGM_Nothing");
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "BGM名空です。"));
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "BGM_Nothingという名前のBGMがありません"));
    EXPECT_EQ(music(), "BGM_Title");
    // A refused name must not become the last request, since that is what unmuting starts.
    EXPECT_EQ(bgm->LastBGMName(), "BGM_Title");
}

TEST_F(BGMManagerTest, UnmutingBeforeAnyMusicWasRequestedSaysTheNameIsEmpty) {
    start();
    eng::LogCapture log;
    engine().frame(0);  // the managers start; the switcher's request is still waiting
    UserData::IsMute(true);
    // The last request is still empty, so replaying it ends in the same warning as PlayBGM("").
    UserData::IsMute(false);
    EXPECT_TRUE(log.contains(eng::LogLevel::Warning, "BGM名空です。"));
}

}  // namespace
}  // namespace st::test
