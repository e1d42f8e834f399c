/*
 * Sets the camera size in inverse proportion to the screen's aspect rate.
 */
#include "game/layout/camera_size_adjuster.h"

#include <cstddef>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace st {

void CameraSizeAdjuster::AdjustUI() {
    UIAdjuster::AdjustUI();
    auto* camera = object().getComponent<eng::Camera>();
    if (!camera || _currentAspectRate <= 0) return;
    // Masking keeps the index inside the two-entry table. Basis rate 0.5633803 and size 6 give
    // about 4.51 at aspect 0.75.
    camera->size = ASPECT_RATE_DICT[static_cast<std::size_t>(_basisAspectRateType) & 1u] * _basisCameraSize /
                   _currentAspectRate;
}

}  // namespace st
