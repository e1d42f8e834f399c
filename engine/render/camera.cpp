/*
 * Converts between screen pixels and world units for a camera and picks the camera that shows a
 * layer. The two point conversions are inverses and must change together.
 */
#include "engine/render/camera.h"

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"

namespace eng {

Vec2 Camera::screenToWorld(Vec2 p, const Screen& screen) const {
    float h = size * 2;
    float w = h * static_cast<float>(screen.width) / static_cast<float>(screen.height);
    Vec3 c = object().position();
    // Pixel y grows downward and world y upward, hence the flipped sign: p.y = 0 gives c.y + size.
    return {c.x + (p.x / screen.width - 0.5f) * w, c.y + (0.5f - p.y / screen.height) * h};
}

Vec2 Camera::worldToScreen(Vec2 world, const Screen& screen) const {
    float h = size * 2;
    float w = h * static_cast<float>(screen.width) / static_cast<float>(screen.height);
    Vec3 c = object().position();
    return {((world.x - c.x) / w + 0.5f) * screen.width, (0.5f - (world.y - c.y) / h) * screen.height};
}

float Camera::pixelsPerUnit(const Screen& screen) const {
    // With size 568 and a screen 1136 high, one unit is one pixel.
    return size > 0 ? static_cast<float>(screen.height) / (size * 2) : 0;
}

// Null when no enabled camera qualifies.
Camera* Camera::forLayer(Engine& engine, int layer) {
    Camera* best = nullptr;
    engine.forEachActiveObject([&](SceneObject& o) {
        for (Camera* cam : o.getComponents<Camera>())
            // Among equal depths the later one draws last, so it is the one seen.
            if (cam->enabled() && !cam->drawsOwnTreeOnly() && cam->sees(layer) &&
                (!best || cam->depth >= best->depth))
                best = cam;
        return true;
    });
    return best;
}

}  // namespace eng
