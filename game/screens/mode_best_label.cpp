/*
 * Reads the high score stored under the mode number as text, such as "30", and writes it once at
 * start.
 */
#include "game/screens/mode_best_label.h"

#include <string>

#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/screens/label_text.h"

namespace st {

void ModeBestLabel::onStart() {
    const int best = UserData::HighScoreDict().get(std::to_string(_gameMode)).value_or(0);
    SetLabelText(*this, "ModeBestLabel", StringUtility::FormatWith(_textFormat, std::to_string(best)));
}

}  // namespace st
