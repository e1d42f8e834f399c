#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "game/frame/button_assistant.h"

namespace st {

/// A stage button that keeps the stored game mode (the tiles of the mission page are StageFrames,
/// which play in mode 0).
class TitleStageNoButtonAssistant : public ButtonAssistant {
public:
    std::int32_t index = 0;

    static void reflect(eng::FieldBinder<TitleStageNoButtonAssistant>& f) {
        f.field("index", &TitleStageNoButtonAssistant::index);
    }

    void OnClick() override;
};

}  // namespace st
