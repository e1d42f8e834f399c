/*
 * Binds three component classes to the string names the registry knows them by, in one call that
 * takes the registry.
 */
#include "game/frame/frame_types.h"

#include "engine/assets/registry.h"
#include "game/frame/button_assistant.h"
#include "game/frame/button_collider.h"
#include "game/frame/shake_cue.h"

namespace st {

void registerFrameTypes(eng::ComponentRegistry& registry) {
    registry.add<ButtonAssistant>("ButtonAssistant");
    registry.add<ButtonCollider>("ButtonCollider");
    registry.add<ShakeCue>("ShakeCue");
}

}  // namespace st
