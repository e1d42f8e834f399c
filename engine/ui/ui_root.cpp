/*
 * Joins a root to the interface module and sizes its camera so that the reference screen fits the
 * real one.
 */
#include "engine/ui/ui_root.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_module.h"

namespace eng {

void UiRoot::onCreated() {
    if (UiModule* ui = engine().module<UiModule>()) ui->track(*this);
    fit(engine().screen());
}

void UiRoot::fit(const Screen& screen) {
    if (!camera_ || camera_->isDestroyPending()) camera_ = object().getComponent<Camera>();
    Camera* cam = camera_.get();
    if (!cam) {
        if (!warned_) Log::warning(object().path() + ": a UiRoot needs a Camera on the same object");
        warned_ = true;
        return;
    }
    float scale = screen.scaleFromReference();
    // Keeps the camera as it was rather than dividing by zero below.
    if (scale <= 0) return;
    // Half the screen's height in reference units: the reference fills one axis, centred.
    cam->size = screen.height * 0.5f / scale;
    cam->cullingMask = 1u << kUiLayer;
    cam->setDrawsOwnTreeOnly(true);
}

}  // namespace eng
