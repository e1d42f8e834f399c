/*
 * Reads the mode and its best score anew on each UpdateText() call. onStart() makes one such call,
 * so a later change shows only when UpdateText() is called again.
 */
#include "game/screens/best_label.h"

#include "game/data/user/user_data.h"
#include "game/data/util/string_utility.h"
#include "game/screens/label_text.h"

namespace st {

void BestLabel::onStart() { UpdateText(); }

void BestLabel::UpdateText() {
    const std::string mode = std::to_string(UserData::getCurrentGameMode());
    const int best = UserData::HighScoreDict().get(mode).value_or(0);
    SetLabelText(*this, "BestLabel", StringUtility::FormatWith(_textFormat, std::to_string(best)));
}

}  // namespace st
