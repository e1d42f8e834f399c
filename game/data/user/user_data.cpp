/*
 * Keeps the player's values in the preference store and decides when they reach the disk. Plain
 * integers are read from the store at each access and written to it by their setters. The best
 * scores, mute setting and house-advertisement time live in one State object after their first
 * read or assignment, and reach the store only through Save. Save and the flushing setters go
 * through flush(), which holds the write back while a SaveTogether is open; the last scope to end
 * then flushes once.
 */
#include "game/data/user/user_data.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "game/data/prefs/prefs_utility.h"
#include "game/data/util/dictionary_extensions.h"

namespace st {

namespace {

// These texts name values on players' devices: after a change to one, the old value is no longer
// found.
constexpr const char* kLastSkinKey = "key_last_skin";
constexpr const char* kLastPlayerKey = "key_last_player";
constexpr const char* kSkinUnlockKey = "key_skin_isunlock_index_";
constexpr const char* kCharacterUnlockKey = "key_character_isunlock_index_";
constexpr const char* kStageUnlockKey = "key_stage_isunlock_index_";
constexpr const char* kCurrentCharacterKey = "key_current_character";
constexpr const char* kCurrentSceneKey = "key_current_scene";
constexpr const char* kCurrentGameModeKey = "key_current_gamemode";
constexpr const char* kCurrentGameStageKey = "key_current_gamestage";
constexpr const char* kFirstVersionKey = "key_is_first_Version";
constexpr const char* kFirstGachaKey = "key_is_first_gacha";
constexpr const char* kGachaCharacterKey = "key_gacha_character";
constexpr const char* kPercentNewCharKey = "percent_appear_new_char";
constexpr const char* kPercentRedBallKey = "percent_red_ball_color";
constexpr const char* kGetNewCharacterKey = "_get_new_character";
constexpr const char* kCoinDebugKey = "COIN_DEBUG";

// Compared for equality by isFirstGacha, so another stored number, 1 included, still means no draw
// yet.
constexpr std::int32_t kFirstGachaDone = 198;
constexpr std::int32_t kCoinDebugMarker = 102;

// 2000-01-01 16:32:00 on the device's clock.
constexpr std::int64_t kDefaultHouseAdTicks = 630'822'816'000'000'000 + (16 * 3600 + 32 * 60) * 10'000'000LL;

struct State {
    std::int32_t _playWin = 0;
    std::int32_t _playCount = 0;
    std::int32_t _coinCount = 0;
    bool _isInitializedHighScoreDict = false;
    StringIntDictionary _highScoreDict;
    bool _isInitializedMuteSetting = false;
    bool _isMute = false;
    bool _isInitializedTimeOfPushedHouseAdButton = false;
    DotNetDate _timeOfPushedHouseAdButton = UserData::defaultTimeOfPushedHouseAdButton();
};

State& state() {
    static State s;
    return s;
}

eng::PrefStore& store() { return PrefsUtility::Store(); }

std::int32_t readInt(const std::string& key, std::int32_t def) { return PrefsUtility::Load(key, def); }

// Open SaveTogether scopes, and whether a flush waits for the last of them to end.
int togetherDepth = 0;
bool flushWaiting = false;

// True when the store reached the disk now; false when the flush failed (logged by the store) or
// waits for the end of the open SaveTogether.
bool flush() {
    if (togetherDepth > 0) {
        flushWaiting = true;
        return false;
    }
    return PrefsUtility::Flush();
}

void writeFlushed(const std::string& key, std::int32_t value) {
    // Set before the flush, so a getter sees the new value even while the flush is held back.
    store().setInt(key, value);
    flush();
}

bool sameValue(const eng::PrefStore& s, const std::string& a, const std::string& b) {
    // Kinds come first: an int 5 and a string "5" differ. The key a must exist, because its kind
    // is dereferenced below.
    if (s.kindOf(a) != s.kindOf(b)) return false;
    switch (*s.kindOf(a)) {
        case eng::PrefKind::Int: return s.getInt(a) == s.getInt(b);
        case eng::PrefKind::Float: return s.getFloat(a) == s.getFloat(b);
        case eng::PrefKind::String: return s.getString(a) == s.getString(b);
    }
    return false;
}

// Copies the unreadable value of `key` to the first free backup key, unless a backup holds it already
// (the same bad text read again in a later run keeps one copy; a different one gets its own key).
std::string keepUnreadable(const std::string& key) {
    eng::PrefStore& s = store();
    // Ends at the first name that is free or holds the same value. With a different text under the
    // first name, n = 2 tries "HIGH_SCORE_KEY.unreadable.2".
    for (int n = 1;; n++) {
        std::string backup = UserData::HIGH_SCORE_BACKUP_KEY + (n == 1 ? "" : "." + std::to_string(n));
        if (s.hasKey(backup)) {
            if (sameValue(s, key, backup)) return backup;
            continue;
        }
        switch (*s.kindOf(key)) {
            case eng::PrefKind::Int: s.setInt(backup, s.getInt(key)); break;
            case eng::PrefKind::Float: s.setFloat(backup, s.getFloat(key)); break;
            case eng::PrefKind::String: s.setString(backup, s.getString(key)); break;
        }
        // Not flushed here: the copy is in the store before Save can replace the original, so the
        // flush that writes the new table carries both.
        return backup;
    }
}

void loadHighScoresOnce() {
    State& s = state();
    if (s._isInitializedHighScoreDict) return;
    // Set before loading, so a failed load is not tried again: a second try would replace scores
    // made in this run.
    s._isInitializedHighScoreDict = true;
    std::string error;
    if (!PrefsUtility::TryLoadDict(UserData::HIGH_SCORE_KEY, s._highScoreDict, error)) {
        std::string backup = keepUnreadable(UserData::HIGH_SCORE_KEY);
        eng::Log::error(std::string("\"") + UserData::HIGH_SCORE_KEY +
                        "\": the stored best scores cannot be read (" + error +
                        "); this run starts with an empty table and the stored text is kept under \"" +
                        backup + "\"");
        s._highScoreDict = StringIntDictionary();
    }
}

}  // namespace

// One second is ten million ticks: 16 h 32 min are 59,520 seconds, or 595,200,000,000 ticks, added
// to midnight for a total of 630,823,411,200,000,000.
DotNetDate UserData::defaultTimeOfPushedHouseAdButton() {
    return DotNetDate{kDefaultHouseAdTicks, DotNetDate::Kind::Local};
}

void UserData::ResetState() {
    // Unsaved scores, mute setting and time are lost here, and handlers added to the event are
    // gone. Open SaveTogether scopes keep their count.
    state() = State();
    OnChangeMuteSetting = eng::Event<bool>::withEmptyHandler();
}

UserData::SaveTogether::SaveTogether() { togetherDepth++; }

UserData::SaveTogether::~SaveTogether() {
    // The count goes down in every case. With two scopes open, the inner end takes it from 2 to 1
    // and leaves the flush to the outer.
    if (--togetherDepth > 0 || !flushWaiting) return;
    flushWaiting = false;
    PrefsUtility::Flush();
}

// Coins and the play result are not listed because their setters have put them in the store
// already, and the flush takes them along.
bool UserData::Save() {
    store().setInt(PLAY_COUNT_KEY, PlayCount());
    PrefsUtility::Save(IS_MUTE_KEY, IsMute());
    PrefsUtility::Save(TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY, TimeOfPushedHouseAdButton());
    // HighScoreDict() loads before SaveDict writes, so an unreadable text is copied to its backup
    // before the key is overwritten.
    PrefsUtility::SaveDict(HIGH_SCORE_KEY, HighScoreDict());
    if (togetherDepth > 0) {
        flush();  // with the values saved together
        // False here means not on disk yet, not a failure, so nothing is logged.
        return false;
    }
    if (!flush()) {
        eng::Log::warning("UserData: the player data could not be written; the next save tries again");
        return false;
    }
    eng::Log::info("UserData: the player data was saved");
    return true;
}

std::int32_t UserData::PlayCount() { return state()._playCount = readInt(PLAY_COUNT_KEY, 0); }
void UserData::PlayCount(std::int32_t value) {
    state()._playCount = value;
    store().setInt(PLAY_COUNT_KEY, value);
}

std::int32_t UserData::isPlayWin() { return state()._playWin = readInt(PLAY_WIN_KEY, 0); }
void UserData::isPlayWin(std::int32_t value) {
    state()._playWin = value;
    store().setInt(PLAY_WIN_KEY, value);
}

std::int32_t UserData::coinCount() { return state()._coinCount = readInt(COIN_COUNT_KEY, 0); }
void UserData::coinCount(std::int32_t value) {
    state()._coinCount = value;
    store().setInt(COIN_COUNT_KEY, value);
}

// The bound applies to reading only: setLastUseSkin(0) stores 0, which comes back as 1.
std::int32_t UserData::getLastUseSkin() { return std::max(1, readInt(kLastSkinKey, 1)); }
void UserData::setLastUseSkin(std::int32_t index) { writeFlushed(kLastSkinKey, index); }

std::int32_t UserData::getLastUsePlayer() { return std::max(1, readInt(kLastPlayerKey, 1)); }
void UserData::setLastUsePlayer(std::int32_t index) { writeFlushed(kLastPlayerKey, index); }

// Only a missing value falls back to the index rule; setUnLockSkin(1, false) stores 0 and locks
// skin 1.
bool UserData::isUnlockSkin(std::int32_t index) {
    return readInt(kSkinUnlockKey + std::to_string(index), index == 1 ? 1 : 0) != 0;
}
void UserData::setUnLockSkin(std::int32_t index, bool value) {
    writeFlushed(kSkinUnlockKey + std::to_string(index), value ? 1 : 0);
}

bool UserData::isUnlockPlayer(std::int32_t index) {
    return readInt(kCharacterUnlockKey + std::to_string(index), index == 1 ? 1 : 0) != 0;
}
void UserData::setUnLockPlayer(std::int32_t index, bool value) {
    writeFlushed(kCharacterUnlockKey + std::to_string(index), value ? 1 : 0);
}

// The default is 0 for every index, so stage 1 too must be unlocked by a call.
bool UserData::isUnlockStage(std::int32_t index) {
    return readInt(kStageUnlockKey + std::to_string(index), 0) != 0;
}
void UserData::setUnLockStage(std::int32_t index, bool value) {
    writeFlushed(kStageUnlockKey + std::to_string(index), value ? 1 : 0);
}

// Unlike getLastUsePlayer this has its own key and no lower bound, so a stored 0 is returned as 0.
std::int32_t UserData::getCurrentPlayer() { return readInt(kCurrentCharacterKey, 1); }
void UserData::setCurrentPlayer(std::int32_t index) { writeFlushed(kCurrentCharacterKey, index); }

std::int32_t UserData::getCurrentScene() { return readInt(kCurrentSceneKey, 1); }
void UserData::setCurrentScene(std::int32_t index) { writeFlushed(kCurrentSceneKey, index); }

std::int32_t UserData::getCurrentGameMode() { return readInt(kCurrentGameModeKey, 0); }
void UserData::setCurrentGameMode(std::int32_t time) { writeFlushed(kCurrentGameModeKey, time); }

std::int32_t UserData::getCurrentGameStage() { return readInt(kCurrentGameStageKey, 0); }
void UserData::setCurrentGameStage(std::int32_t time) { writeFlushed(kCurrentGameStageKey, time); }

// Only 1 counts as first, and 1 is also the default, so a new store gives true.
bool UserData::isFirstVersion() { return readInt(kFirstVersionKey, 1) == 1; }
void UserData::setIsFirstVersion() { writeFlushed(kFirstVersionKey, 0); }

bool UserData::isFirstGacha() { return readInt(kFirstGachaKey, 0) != kFirstGachaDone; }
void UserData::setIsFirstGacha() { writeFlushed(kFirstGachaKey, kFirstGachaDone); }

std::int32_t UserData::getNewGachaPlayer() { return readInt(kGachaCharacterKey, 0); }
void UserData::setNewGachaPlayer(std::int32_t index) { writeFlushed(kGachaCharacterKey, index); }

std::int32_t UserData::getPercentAppearNewChar() { return std::max(30, readInt(kPercentNewCharKey, 30)); }
void UserData::setPercentAppearNewChar(std::int32_t percent) { writeFlushed(kPercentNewCharKey, percent); }

std::int32_t UserData::getPercentRedBall() { return readInt(kPercentRedBallKey, 100); }
void UserData::setPercentRedBall(std::int32_t percent) { writeFlushed(kPercentRedBallKey, percent); }

bool UserData::isGetNewChar() { return readInt(kGetNewCharacterKey, 0) != 0; }
void UserData::setGetNewChar(bool value) { writeFlushed(kGetNewCharacterKey, value ? 1 : 0); }

bool UserData::isAddCoinDebug() { return readInt(kCoinDebugKey, 0) == kCoinDebugMarker; }
void UserData::setCoinDebug() { writeFlushed(kCoinDebugKey, kCoinDebugMarker); }

// The reference stays valid when the table is assigned or reset, because State is a static object,
// but its contents change.
StringIntDictionary& UserData::HighScoreDict() {
    loadHighScoresOnce();
    return state()._highScoreDict;
}

// Loading first keeps an unreadable stored table safe, and keeps a later first read from replacing the
// assigned table with the stored one.
void UserData::HighScoreDict(StringIntDictionary table) {
    loadHighScoresOnce();
    state()._highScoreDict = std::move(table);
}

std::int32_t UserData::HighScore() {
    return DictionaryExtensions::GetValueOrDefault(&HighScoreDict(), "1", 0);
}
// Replaces the entry without comparing, so a caller that wants the best score must compare first.
void UserData::HighScore(std::int32_t value) { HighScoreDict().set("1", value); }

bool UserData::IsMute() {
    State& s = state();
    if (!s._isInitializedMuteSetting) {
        // At the first read _isMute still holds its default, false, which is what Load gets as its
        // fallback.
        s._isMute = PrefsUtility::Load(IS_MUTE_KEY, s._isMute);
        s._isInitializedMuteSetting = true;
    }
    return s._isMute;
}

// Marks the setting loaded, so that a first read after the assignment keeps the assigned value.
void UserData::IsMute(bool value) {
    State& s = state();
    s._isMute = value;
    s._isInitializedMuteSetting = true;
    // Raised last, so a handler that calls IsMute() gets the new value.
    OnChangeMuteSetting.raise(value);
}

DotNetDate UserData::TimeOfPushedHouseAdButton() {
    State& s = state();
    if (!s._isInitializedTimeOfPushedHouseAdButton) {
        s._timeOfPushedHouseAdButton =
            PrefsUtility::Load(TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY, s._timeOfPushedHouseAdButton);
        s._isInitializedTimeOfPushedHouseAdButton = true;
    }
    return s._timeOfPushedHouseAdButton;
}

void UserData::TimeOfPushedHouseAdButton(const DotNetDate& value) {
    State& s = state();
    s._timeOfPushedHouseAdButton = value;
    // Without this, the next read would load the stored time over the one just assigned.
    s._isInitializedTimeOfPushedHouseAdButton = true;
}

}  // namespace st
