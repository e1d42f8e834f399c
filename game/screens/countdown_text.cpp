#include "game/screens/countdown_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_object.h"

namespace st {

void CountdownText::Format(float timeCount, std::string& out) {
    // Rounded as the play rounds its label, half to even.
    const double r = std::nearbyint(static_cast<double>(std::max(timeCount, 0.0f)) * 100.0) / 100.0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%05.2f", r);
    out.assign(buffer);
}

void CountdownText::onUpdate() {
    eng::Label* own = object().getComponent<eng::Label>();
    eng::Label* label = _label.get();
    const eng::Label* effect = _effect.get();
    const Game* game = _game.get();
    if (!own || !label) return;
    // The play's last-seconds form: "0 " and the decimals; the blank is the seconds digit's place.
    const bool lastSeconds = game && effect && effect->object().activeInHierarchy() &&
                             label->text.size() > 2 && label->text.compare(0, 2, "0 ") == 0;
    if (own->enabled() != lastSeconds) own->setEnabled(lastSeconds);
    if (label->enabled() != !lastSeconds) label->setEnabled(!lastSeconds);
    if (!lastSeconds) return;
    Format(game->_timeCount, own->text);
    own->color = label->color;
}

}  // namespace st
