#pragma once

#include <vector>

namespace eng {

class Camera;
class Drawable;
class Engine;
class SceneObject;

/// One camera and what it shows, in drawing order.
struct CameraView {
    Camera* camera = nullptr;
    std::vector<Drawable*> drawables;
};

/// The enabled cameras of the active objects by ascending depth (tree order among equals), each
/// with the enabled drawables it shows sorted by depth, then tree order. A camera sees the
/// drawables on its layers, except those below an own-tree camera: only that camera draws them,
/// and it draws nothing else. Drawing, hit-testing and screen placement all use this one list.
std::vector<CameraView> collectViews(Engine& engine);

/// The own-tree camera above `object` (or on it), which alone draws it; null if none.
Camera* owningCamera(const SceneObject& object);

/// The topmost camera that shows `object` (by its owner or its layer); null if none.
Camera* cameraShowing(Engine& engine, const SceneObject& object);

}  // namespace eng
