#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The score of the running play, on the tower scene's score label.
class GameScoreLabel : public eng::Component {
public:
    std::string _textFormat = "{0}";

    static void reflect(eng::FieldBinder<GameScoreLabel>& f) {
        f.field("_textFormat", &GameScoreLabel::_textFormat);
    }

    /// Shows 0, then follows the game manager's score changes.
    void onStart() override;
    void UpdateText(int score);
};

}  // namespace st
