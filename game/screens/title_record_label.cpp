/*
 * Fills the label once, at start; a best score that changes later shows only after the next start.
 */
#include "game/screens/title_record_label.h"

#include <string>

#include "game/data/user/user_data.h"
#include "game/screens/label_text.h"

namespace st {

void TitleRecordLabel::onStart() {
    SetLabelText(*this, "TitleRecordLabel", "Best " + std::to_string(UserData::HighScore()));
}

}  // namespace st
