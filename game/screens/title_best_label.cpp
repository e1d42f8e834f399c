/*
 * Works on the best-score label in two steps: the format is set at creation, before the label
 * writes its text, and the font is shrunk at start, once that text can be measured.
 */
#include "game/screens/title_best_label.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/label.h"
#include "game/data/user/user_data.h"
#include "game/layout/words.h"

namespace st {

void TitleBestFormat::onCreated() {
    auto* best = object().getComponent<TitleBestLabel>();
    if (!best) {
        eng::Log::error("TitleBestFormat: no TitleBestLabel on '" + object().path() + "'");
        return;
    }
    best->_textFormat = words::bestFormat(UserData::getCurrentGameMode(),
                                          pictureLanguageOf(engine().platform().systemLanguage));
}

void TitleBestFormat::onStart() {
    auto* label = object().getComponent<eng::Label>();
    if (!label || fitWidth <= 0) return;
    const float width = label->size().x;
    // A text 400 wide with fitWidth 300 takes its font from 40 to 30.
    if (width > fitWidth) label->fontSize *= fitWidth / width;
}

}  // namespace st
