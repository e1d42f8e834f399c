#include "engine/ui/ui_root.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"

namespace eng {

void UiRoot::onCreated() { fit(engine().screen()); }

void UiRoot::fit(const Screen& screen) {
    Camera* cam = object().getComponent<Camera>();
    if (!cam) {
        if (!warned_) Log::warning(object().path() + ": a UiRoot needs a Camera on the same object");
        warned_ = true;
        return;
    }
    float scale = screen.scaleFromReference();
    if (scale <= 0) return;
    // Half the screen's height in reference units: the reference fills one axis, centred.
    cam->size = screen.height * 0.5f / scale;
    cam->cullingMask = 1u << kUiLayer;
    cam->setDrawsOwnTreeOnly(true);
}

}  // namespace eng
