#pragma once

namespace eng {

class Engine;

/// Wires the engine's layers into `engine` as the runner does: every engine component type
/// (camera, interface kit, physics, audio, the demonstration components) and every content
/// loader (scenes, prefabs, settings, atlases, textures, clips). Call once, before content loads.
void registerEngineContent(Engine& engine);

}  // namespace eng
