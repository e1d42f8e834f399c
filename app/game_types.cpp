/*
 * Fills the component registry in one pass: the registration function of each feature folder runs
 * first, then the app folder's own navigation buttons are added directly. Nothing is returned or
 * kept here, and the registry belongs to the caller.
 */
#include "app/game_types.h"

#include "app/back_title_button_assistant.h"
#include "app/frame/frame_types.h"
#include "app/scene_move_button.h"
#include "app/select_home_button.h"
#include "app/to_stage_select_button_assistant.h"
#include "audio/audio_types.h"
#include "data/data_types.h"
#include "engine/assets/registry.h"
#include "gacha/collection_types.h"
#include "gacha/gacha_types.h"
#include "game/tower_types.h"
#include "layout/language.h"
#include "native/native_types.h"
#include "ui/ui_types.h"

namespace st {

void registerGameTypes(eng::ComponentRegistry& registry) {
    registerDataTypes(registry);
    registerFrameTypes(registry);
    registerAudioTypes(registry);
    registerNativeTypes(registry);
    registerLayoutTypes(registry);
    registerTowerTypes(registry);
    registerUiTypes(registry);
    registerCollectionTypes(registry);
    registerGachaTypes(registry);
    // These buttons sit beside this file and have no folder function to register them, so another
    // button class added here needs its own line, with its name as a string.
    registry.add<BackTitleButtonAssistant>("BackTitleButtonAssistant");
    registry.add<ToStageSelectButtonAssistant>("ToStageSelectButtonAssistant");
    registry.add<SelectHomeButton>("SelectHomeButton");
    registry.add<SceneMoveButton>("SceneMoveButton");
}

}  // namespace st
