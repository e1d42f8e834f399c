/*
 * Shows the stored coin count at start, then polls it on a timer.
 */
#include "ui/label_coin.h"

#include <string>

#include "data/user/user_data.h"
#include "engine/core/engine.h"
#include "ui/label_text.h"

namespace st {

void LabelCoin::onStart() {
    _timeCount = 0;
    Refresh();
}

void LabelCoin::onUpdate() {
    _timeCount += engine().time().deltaTime();
    if (_timeCount > kRefreshSeconds) {
        Refresh();
        // Subtracting keeps the excess: 0.35 s leaves 0.05 s towards the next refresh.
        _timeCount -= kRefreshSeconds;
    }
}

void LabelCoin::Refresh() { SetLabelText(*this, "LabelCoin", std::to_string(UserData::coinCount())); }

}  // namespace st
