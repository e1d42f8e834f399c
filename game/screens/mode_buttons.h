#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "game/frame/button_assistant.h"

namespace st {

/// Mode page: endless play (mode 0, stage 0).
class TitleNormalButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

/// Mode page: opens the challenge page.
class TitleTimeAttackButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

/// Mode page: opens the mission page.
class TitleStageButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

/// Challenge page: the 30-second time attack.
class Title30sTimeAttackButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

/// Challenge page: the 60-second time attack.
class Title60sTimeAttackButtonAssistant : public ButtonAssistant {
public:
    void OnClick() override;
};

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
