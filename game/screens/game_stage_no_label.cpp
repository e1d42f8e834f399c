#include "game/screens/game_stage_no_label.h"

#include <cstdint>

#include "game/data/settings/cache_data.h"
#include "game/data/util/string_utility.h"
#include "game/screens/label_text.h"

namespace st {

std::string GameStageNoLabel::TwoDigits(int n) {
    // Through a wider type so the lowest int has a magnitude too.
    const std::int64_t wide = n;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return wide < 0 ? "-" + digits : digits;
}

void GameStageNoLabel::onStart() {
    SetLabelText(*this, "GameStageNoLabel",
                 StringUtility::FormatWith(_textFormat, TwoDigits(CacheData::Entity().StageNo)));
}

}  // namespace st
