#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"

namespace st {

/// The coin total during a play, on the tower scene's coin label. It sits lower when the stage
/// number line above it is not shown (a tutorial play or a mode play).
class GameCoinLabel : public eng::Component {
public:
    static constexpr float kYWithoutStage = 530;
    static constexpr float kYWithStage = 640;

    std::string _textFormat = "{0}";

    static void reflect(eng::FieldBinder<GameCoinLabel>& f) {
        f.field("_textFormat", &GameCoinLabel::_textFormat);
    }

    void onStart() override;
    void UpdateText(int value);
};

}  // namespace st
