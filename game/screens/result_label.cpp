/*
 * Shows on the result screen what the last play left in CacheData: the score, the coins and
 * whether there was a new record. Both labels pass their number through _textFormat and on to
 * SetLabelText. Each component does its work once, in onStart, so a later change to the cache does
 * not reach the screen.
 */
#include "game/screens/result_label.h"

#include <charconv>
#include <cmath>

#include "engine/core/number_text.h"
#include "engine/core/scene_object.h"
#include "game/data/constants/audio_name.h"
#include "game/data/constants/scene_name.h"
#include "game/data/settings/cache_data.h"
#include "game/data/util/string_utility.h"
#include "game/frame/scene_navigator.h"
#include "game/screens/label_text.h"
#include "game/sound/se_manager.h"

namespace st {

// The bound keeps the cast within long long, since converting a float outside its range is
// undefined. 12.0 becomes "12", while 12.5, infinity and NaN go to compactText.
std::string ResultLabel::ScoreText(float score) {
    if (std::isfinite(score) && score == std::trunc(score) && std::fabs(score) < 1e15f)
        return std::to_string(static_cast<long long>(score));
    return eng::compactText(score);
}

void ResultLabel::onStart() {
    SetLabelText(*this, "ResultLabel",
                 StringUtility::FormatWith(_textFormat, ScoreText(CacheData::Entity().CurrentScore)));
}

void ResultCoinLabel::onStart() {
    SetLabelText(*this, "ResultCoinLabel",
                 StringUtility::FormatWith(_textFormat, std::to_string(CacheData::Entity().CurrentCoin)));
}

void NewRecordObject::onStart() {
    if (!CacheData::Entity().IsNewRecored) {
        // Returning here also keeps the record sound from playing.
        object().setActive(false);
        return;
    }
    // Back from the capsule machine or the collection the badge stays, silently.
    SceneNavigator* navigator = SceneNavigator::Instance();
    if (navigator && navigator->BeforeSceneName() == SceneName::GAME)
        if (SEManager* se = SEManager::Instance()) se->PlaySE(AudioName::SE_NEW_RECORD);
}

}  // namespace st
