/*
 * Binds component classes to string names in the given registry; renaming a class leaves its
 * string unchanged.
 */
#include "app/frame/frame_types.h"

#include "app/frame/button_assistant.h"
#include "app/frame/button_collider.h"
#include "engine/assets/registry.h"

namespace st {

void registerFrameTypes(eng::ComponentRegistry& registry) {
    registry.add<ButtonAssistant>("ButtonAssistant");
    registry.add<ButtonCollider>("ButtonCollider");
}

}  // namespace st
