/*
 * Writes the stored coin count at start, then again each time the summed frame time passes the
 * interval.
 */
#include "game/screens/label_coin.h"

#include <string>

#include "engine/core/engine.h"
#include "game/data/user/user_data.h"
#include "game/screens/label_text.h"

namespace st {

void LabelCoin::onStart() {
    _timeCount = 0;
    Refresh();
}

void LabelCoin::onUpdate() {
    _timeCount += engine().time().deltaTime();
    if (_timeCount > kRefreshSeconds) {
        Refresh();
        // Keeps the overshoot: 0.32 leaves 0.02 towards the next refresh.
        _timeCount -= kRefreshSeconds;
    }
}

void LabelCoin::Refresh() { SetLabelText(*this, "LabelCoin", std::to_string(UserData::coinCount())); }

}  // namespace st
