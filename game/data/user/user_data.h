#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "game/data/codec/dotnet_date.h"
#include "game/data/codec/string_int_dictionary.h"

namespace st {

/// Every persisted value of the player, in the preference store (PrefsUtility::Store()). Most values
/// are read from the store on every access. The best-score table, the mute setting and the
/// house-advertisement time are read once and reach the store only through Save. Setters marked
/// "flushes" write the store to disk at once; the others wait for the next flush. Keys and stored forms:
/// docs/PLAYER-DATA.md. Main thread only.
///
/// Properties are pairs of a getter and a setter of the same name (`coinCount()`, `coinCount(5)`).
class UserData {
public:
    static constexpr const char* PLAY_COUNT_KEY = "PLAY_COUNT_KEY";
    static constexpr const char* PLAY_WIN_KEY = "PLAY_WIN_KEY";
    static constexpr const char* COIN_COUNT_KEY = "COIN_COUNT_KEY";
    static constexpr const char* HIGH_SCORE_KEY = "HIGH_SCORE_KEY";
    static constexpr const char* IS_MUTE_KEY = "IS_MUTE_KEY";
    static constexpr const char* TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY = "TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY";
    /// Where a best-score text that cannot be read is kept (".2", ".3", ... after the first), so that
    /// Save never overwrites the only copy of it.
    static constexpr const char* HIGH_SCORE_BACKUP_KEY = "HIGH_SCORE_KEY.unreadable";

    /// Raised with the new value whenever IsMute is assigned. Starts with one handler that does nothing.
    static inline eng::Event<bool> OnChangeMuteSetting = eng::Event<bool>::withEmptyHandler();

    /// While one lives, the setters that flush only change the store, and the last one to end
    /// flushes once: values that belong together (the coins of a draw and the character they bought)
    /// reach the disk in one save, so a kill or a crash leaves all of them or none. Main thread only.
    class SaveTogether {
    public:
        SaveTogether();
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;
    };

    /// Writes the play count, the mute setting, the house-advertisement time and the best-score table
    /// (each loaded first if it never was, so every one is written), then flushes and logs that the
    /// data was saved, or that it could not be written (the store logs why). True when it reached the
    /// disk; false when the flush failed, or waits for the end of an open SaveTogether.
    static bool Save();

    /// Plays that reached the result screen. No flush.
    static std::int32_t PlayCount();
    static void PlayCount(std::int32_t value);
    /// 1 when the last play ended with a cleared mission, else 0. No flush.
    static std::int32_t isPlayWin();
    static void isPlayWin(std::int32_t value);
    /// The player's coins. No flush.
    static std::int32_t coinCount();
    static void coinCount(std::int32_t value);

    /// The block skin in use, at least 1. The setter flushes (as do all the setters below).
    static std::int32_t getLastUseSkin();
    static void setLastUseSkin(std::int32_t index);
    /// The character last chosen in the collection, at least 1.
    static std::int32_t getLastUsePlayer();
    static void setLastUsePlayer(std::int32_t index);

    /// Skin 1 and character 1 are unlocked until stored otherwise; stages start locked.
    static bool isUnlockSkin(std::int32_t index);
    static void setUnLockSkin(std::int32_t index, bool value);
    static bool isUnlockPlayer(std::int32_t index);
    static void setUnLockPlayer(std::int32_t index, bool value);
    static bool isUnlockStage(std::int32_t index);
    static void setUnLockStage(std::int32_t index, bool value);

    static std::int32_t getCurrentPlayer();
    static void setCurrentPlayer(std::int32_t index);
    /// The mode-select panel, 0 to 7.
    static std::int32_t getCurrentScene();
    static void setCurrentScene(std::int32_t index);
    /// 0 endless, 30 or 60 time attack.
    static std::int32_t getCurrentGameMode();
    static void setCurrentGameMode(std::int32_t time);
    /// 0 for a mode play, else the mission stage.
    static std::int32_t getCurrentGameStage();
    static void setCurrentGameStage(std::int32_t time);

    /// True until setIsFirstVersion: the one-time migration of this version has not run.
    static bool isFirstVersion();
    static void setIsFirstVersion();
    /// True until setIsFirstGacha: no capsule draw yet.
    static bool isFirstGacha();
    static void setIsFirstGacha();
    static std::int32_t getNewGachaPlayer();
    static void setNewGachaPlayer(std::int32_t index);
    /// At least 30.
    static std::int32_t getPercentAppearNewChar();
    static void setPercentAppearNewChar(std::int32_t percent);
    static std::int32_t getPercentRedBall();
    static void setPercentRedBall(std::int32_t percent);
    static bool isGetNewChar();
    static void setGetNewChar(bool value);
    static bool isAddCoinDebug();
    static void setCoinDebug();

    /// The best scores by table key ("0", "30", "60", or a stage number). Loaded on first use; callers
    /// change it in place. A stored table that cannot be read is logged, kept under
    /// HIGH_SCORE_BACKUP_KEY, and replaced by an empty one for this run.
    static StringIntDictionary& HighScoreDict();
    static void HighScoreDict(StringIntDictionary table);
    /// The entry "1" of the table, 0 when it has none.
    static std::int32_t HighScore();
    static void HighScore(std::int32_t value);
    /// Loaded on first read; the setter changes memory only and raises OnChangeMuteSetting.
    static bool IsMute();
    static void IsMute(bool value);
    /// Loaded on first read (default 1 January 2000, 16:32 local); the setter changes memory only.
    static DotNetDate TimeOfPushedHouseAdButton();
    static void TimeOfPushedHouseAdButton(const DotNetDate& value);

    /// The default house-advertisement time.
    static DotNetDate defaultTimeOfPushedHouseAdButton();
    /// Back to the state before first use: nothing loaded, the event with its one empty handler. The
    /// start of a run does this by itself; tests and tools that switch stores call it.
    static void ResetState();
};

}  // namespace st
