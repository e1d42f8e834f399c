/*
 * Fills the engine's component registry with the engine's own types, then gives the engine or its
 * Resources to the functions that add content loaders.
 */
#include "engine/platform/engine_setup.h"

#include "engine/assets/content.h"
#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/demo/demo_components.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_types.h"

namespace eng {

// runApp calls this before it adds its modules or sets the content roots, so nothing here may rely
// on either.
void registerEngineContent(Engine& engine) {
    ComponentRegistry& registry = ComponentRegistry::of(engine);
    registry.add<Camera>("Camera");
    registerUiTypes(registry);
    registerPhysicsTypes(registry);
    registerDemoTypes(registry);
    registerContentLoaders(engine);
    registerTextureLoader(Resources::of(engine));
    registerAudioContent(engine);
}

}  // namespace eng
