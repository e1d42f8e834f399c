/*
 * Holds the names of music and effect clips as compile-time C strings, so that a misspelt constant
 * fails to compile where a misspelt literal would go unnoticed.
 */
#pragma once

namespace st {

/// Sound clip names; the clip files carry the same names (Audio/BGM/..., Audio/SE/...).
struct AudioName {
    static constexpr const char* BGM_IN_GAME = "BGM_InGame";
    static constexpr const char* BGM_RESULT = "BGM_Result";
    static constexpr const char* BGM_TITLE = "BGM_Title";
    static constexpr const char* SE_BOUND = "SE_Bound";
    static constexpr const char* SE_BOUND2 = "SE_Bound2";
    static constexpr const char* SE_BUTTON = "SE_Button";
    // The text keeps the underscore before its digit, unlike SE_Bound2, so a string cannot be
    // worked out from its constant by one rule.
    static constexpr const char* SE_CHEER_1 = "SE_Cheer_1";
    static constexpr const char* SE_GACHA_ROLL = "SE_GachaRoll";
    static constexpr const char* SE_GACHA_TURN = "SE_GachaTurn";
    static constexpr const char* SE_GAMEOVER = "SE_Gameover";
    static constexpr const char* SE_ITEM = "SE_Item";
    static constexpr const char* SE_LEVEL_UP_2 = "SE_LevelUp_2";
    static constexpr const char* SE_NEW_RECORD = "SE_NewRecord";
    static constexpr const char* SE_TAP = "SE_Tap";
    static constexpr const char* SE_WHISTLE2 = "SE_Whistle2";
};

}  // namespace st
