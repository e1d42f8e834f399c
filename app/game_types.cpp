#include "app/game_types.h"

#include "app/back_title_button_assistant.h"
#include "app/button_assistant.h"
#include "app/button_collider.h"
#include "app/scene_move_button.h"
#include "app/select_home_button.h"
#include "app/to_stage_select_button_assistant.h"
#include "audio/sound_button_assistant.h"
#include "data/data_types.h"
#include "engine/assets/registry.h"

namespace st {

void registerGameTypes(eng::ComponentRegistry& registry) {
    registerDataTypes(registry);
    registry.add<ButtonAssistant>("ButtonAssistant");
    registry.add<ButtonCollider>("ButtonCollider");
    registry.add<BackTitleButtonAssistant>("BackTitleButtonAssistant");
    registry.add<ToStageSelectButtonAssistant>("ToStageSelectButtonAssistant");
    registry.add<SelectHomeButton>("SelectHomeButton");
    registry.add<SceneMoveButton>("SceneMoveButton");
    registry.add<SoundButtonAssistant>("SoundButtonAssistant");
}

}  // namespace st
