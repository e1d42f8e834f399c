/*
 * Starts from 0 and rewrites the label on each score event. If no GameManager exists at start,
 * nothing is subscribed and the label stays at 0 until UpdateText() is called.
 */
#include "game/screens/game_score_label.h"

#include "game/data/util/string_utility.h"
#include "game/screens/label_text.h"
#include "game/tower/game_manager.h"

namespace st {

void GameScoreLabel::onStart() {
    UpdateText(0);
    if (GameManager* manager = GameManager::Instance())
        manager->OnChangeScore.subscribe(*this, [this](int score) { UpdateText(score); });
}

void GameScoreLabel::UpdateText(int score) {
    SetLabelText(*this, "GameScoreLabel", StringUtility::FormatWith(_textFormat, std::to_string(score)));
}

}  // namespace st
