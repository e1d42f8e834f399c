#include "game/screens/mission_stage_label.h"

#include "engine/core/engine.h"
#include "game/data/settings/cache_data.h"
#include "game/layout/words.h"
#include "game/screens/label_text.h"

namespace st {

void MissionStageLabel::onStart() {
    SetLabelText(
        *this, "MissionStageLabel",
        words::stage(CacheData::Entity().StageNo, pictureLanguageOf(engine().platform().systemLanguage)));
}

}  // namespace st
