/*
 * Fills the registry it is given with the game's component types and keeps nothing itself. Nine
 * folder-level functions add their own types, and the navigation buttons, which have no such
 * function, are added directly at the end.
 */
#include "game/app/game_types.h"

#include "engine/assets/registry.h"
#include "game/app/back_title_button_assistant.h"
#include "game/app/scene_move_button.h"
#include "game/app/select_home_button.h"
#include "game/app/to_stage_select_button_assistant.h"
#include "game/capsules/collection_types.h"
#include "game/capsules/gacha_types.h"
#include "game/data/data_types.h"
#include "game/frame/frame_types.h"
#include "game/layout/language.h"
#include "game/screens/ui_types.h"
#include "game/services/native_types.h"
#include "game/sound/audio_types.h"
#include "game/tower/tower_types.h"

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
    // The string is the name a type is registered under; it does not follow the C++ name, so
    // renaming a class leaves it unchanged.
    registry.add<BackTitleButtonAssistant>("BackTitleButtonAssistant");
    registry.add<ToStageSelectButtonAssistant>("ToStageSelectButtonAssistant");
    registry.add<SelectHomeButton>("SelectHomeButton");
    registry.add<SceneMoveButton>("SceneMoveButton");
}

}  // namespace st
