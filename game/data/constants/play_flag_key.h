#pragma once

namespace st {

/// The one-time and hand-over flags of a play, bool slots of the preference store.
struct PrefKey {
    /// True (the default) until the first play has set itself up: that play runs the tutorial.
    static constexpr const char* FIRST_TIME_TUTORIAL = "is_first_time_tutorial";
    static constexpr const char* FIRST_TIME_TUTORIAL_30 = "is_first_time_tutorial_30";
    static constexpr const char* FIRST_TIME_TUTORIAL_60 = "is_first_time_tutorial_60";
    /// The result screen shows its tutorial panel.
    static constexpr const char* RESULT_TUTORIAL = "is_result_tutorial";
    /// The last mission play was the stage's first clear, and it brought a character.
    static constexpr const char* FIRST_CLEAR = "is_first_clear";
    static constexpr const char* GET_NEW_CHAR = "is_get_new_char";
};

}  // namespace st
