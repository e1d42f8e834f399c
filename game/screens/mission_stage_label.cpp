/*
 * Fills the heading once at start from the stored stage number, in the language derived from the
 * platform's system language.
 */
#include "game/screens/mission_stage_label.h"

#include "engine/core/engine.h"
#include "game/data/user/user_data.h"
#include "game/layout/words.h"
#include "game/screens/label_text.h"

namespace st {

void MissionStageLabel::onStart() {
    SetLabelText(
        *this, "MissionStageLabel",
        words::stage(UserData::getCurrentGameStage(), pictureLanguageOf(engine().platform().systemLanguage)));
}

}  // namespace st
