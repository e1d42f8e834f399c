/*
 * Measures the screen's shape for layout components and repeats their correction when it changes.
 * onCreated runs AdjustUI once and subscribes it to screen changes. The base AdjustUI refreshes
 * _currentAspectRate, which is why CameraSizeAdjuster calls it before computing its size.
 */
#include "game/layout/ui_adjuster.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout_rect.h"
#include "game/layout/ad_region_viewer.h"
#include "game/layout/camera_size_adjuster.h"
#include "game/layout/ui_position_adjuster.h"
#include "game/layout/ui_scale_adjuster.h"

namespace st {

eng::Vec2 UIAdjuster::baseSizeOf(AspectRateType base) {
    // Any value other than iPhone5 gets the 640 by 960 size.
    return base == AspectRateType::iPhone5 ? SCREEN_SIZE_640_1136 : SCREEN_SIZE_640_960;
}

bool UIAdjuster::isTabletModel(const std::string& deviceModel) {
    // Case-sensitive, and found anywhere in the model name.
    return deviceModel.find("iPad") != std::string::npos;
}

float UIAdjuster::widthStretch(const eng::Screen& screen, AspectRateType base) {
    if (screen.width <= 0 || screen.height <= 0) return 0;
    eng::Vec2 size = baseSizeOf(base);
    float screenAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // The extra width relative to the base: 768 by 1024 against 640 by 960 gives 0.75 / 0.6667 - 1
    // = 0.125. A narrower screen gives 0, not a negative value.
    return std::max(screenAspect / (size.x / size.y) - 1.0f, 0.0f);
}

void UIAdjuster::onCreated() {
    AdjustUI();
    // The correction depends on the screen's shape: a turned screen would keep the old one.
    engine().screenChanged().subscribe(*this, [this](const eng::Screen&) { AdjustUI(); });
}

void UIAdjuster::OnValidate() {
    if (engine().platform().authoring) AdjustUI();
}

void UIAdjuster::AdjustUI() {
    const eng::Screen& screen = engine().screen();
    // 0 marks an unusable height; CameraSizeAdjuster then leaves the camera as it is.
    _currentAspectRate =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 0;
}

eng::LayoutRect* UIAdjuster::layoutRectOf(eng::Ref<eng::LayoutRect>& ref, eng::SceneObject& object) {
    // The caller's reference serves as a cache, searched for again only while it is empty.
    if (!ref) ref = object.getComponent<eng::LayoutRect>();
    return ref.get();
}

bool UIAdjuster::IsIpad() const { return isTabletModel(engine().platform().deviceModel); }

float UIAdjuster::GetScreenSizeRate(eng::Vec2 size, bool isStandardHeight) const {
    const eng::Screen& screen = engine().screen();
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // 1 is the neutral rate, and returning it here also avoids dividing by zero.
    if (w <= 0 || h <= 0 || size.x <= 0 || size.y <= 0) return 1;
    // The two forms are reciprocals: size 640 by 960 on a 768 by 1024 screen gives 1.125 by height
    // and about 0.889 by width.
    return isStandardHeight ? (size.y / size.x) / (h / w) : (size.x / size.y) / (w / h);
}

void registerAdjusterTypes(eng::ComponentRegistry& registry) {
    registry.add<CameraSizeAdjuster>("CameraSizeAdjuster");
    registry.add<UIPositionAdjuster>("UIPositionAdjuster");
    registry.add<UIScaleAdjuster>("UIScaleAdjuster");
    registry.add<AdRegionViewer>("AdRegionViewer");
}

}  // namespace st
