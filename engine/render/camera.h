#pragma once

#include <cstdint>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

struct Screen;

/// An orthographic camera looking down the depth axis from its object's position. `size` is
/// half the view's height in scene units; the width follows the screen's aspect.
class Camera : public Component {
public:
    float size = 568;
    Color background = Color::fromBytes(0, 0, 0);
    /// Cameras draw in ascending depth.
    int depth = 0;
    /// Layers drawn (bit n = layer n).
    std::uint32_t cullingMask = 0xffffffffu;
    /// Whether the view is cleared with `background` first.
    bool clear = true;

    static void reflect(FieldBinder<Camera>& f) {
        f.field("size", &Camera::size)
            .field("background", &Camera::background)
            .field("depth", &Camera::depth)
            .field("cullingMask", &Camera::cullingMask)
            .field("clear", &Camera::clear);
    }

    bool sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    /// Screen pixels (origin top left) to a world point in the camera's plane.
    Vec2 screenToWorld(Vec2 screenPoint, const Screen& screen) const;
    Vec2 worldToScreen(Vec2 world, const Screen& screen) const;
    /// Screen pixels per world unit on `screen`; 0 for a camera of no size.
    float pixelsPerUnit(const Screen& screen) const;
    /// The camera whose view draws `layer` (highest depth wins, as it is drawn last); own-tree
    /// cameras draw no layer as such.
    static Camera* forLayer(Engine& engine, int layer);

    /// A camera that draws only the tree below its own object, and is the only one that draws
    /// it (an interface root's camera), whatever the layers say.
    bool drawsOwnTreeOnly() const { return ownTreeOnly_; }
    void setDrawsOwnTreeOnly(bool only) { ownTreeOnly_ = only; }

private:
    bool ownTreeOnly_ = false;
};

}  // namespace eng
