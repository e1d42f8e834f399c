/*
 * Writes the label once, at start; a high score of 120 reads "Best 120".
 */
#include "ui/title_record_label.h"

#include <string>

#include "data/user/user_data.h"
#include "ui/label_text.h"

namespace st {

void TitleRecordLabel::onStart() {
    SetLabelText(*this, "TitleRecordLabel", "Best " + std::to_string(UserData::HighScore()));
}

}  // namespace st
