#include "game/layout/ui_adjuster.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rect.h"

namespace st {

namespace {

// A reference looked up on the element the first time it is needed.
eng::LayoutRect* layoutRectOf(eng::Ref<eng::LayoutRect>& ref, eng::SceneObject& object) {
    if (!ref) ref = object.getComponent<eng::LayoutRect>();
    return ref.get();
}

}  // namespace

eng::Vec2 UIAdjuster::baseSizeOf(AspectRateType base) {
    return base == AspectRateType::iPhone5 ? SCREEN_SIZE_640_1136 : SCREEN_SIZE_640_960;
}

bool UIAdjuster::isTabletModel(const std::string& deviceModel) {
    return deviceModel.find("iPad") != std::string::npos;
}

float UIAdjuster::widthStretch(const eng::Screen& screen, AspectRateType base) {
    if (screen.width <= 0 || screen.height <= 0) return 0;
    eng::Vec2 size = baseSizeOf(base);
    float screenAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    return std::max(screenAspect / (size.x / size.y) - 1.0f, 0.0f);
}

void UIAdjuster::OnValidate() {
    if (engine().platform().authoring) AdjustUI();
}

void UIAdjuster::AdjustUI() {
    const eng::Screen& screen = engine().screen();
    _currentAspectRate =
        screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 0;
}

bool UIAdjuster::IsIpad() const { return isTabletModel(engine().platform().deviceModel); }

float UIAdjuster::GetScreenSizeRate(eng::Vec2 size, bool isStandardHeight) const {
    const eng::Screen& screen = engine().screen();
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    if (w <= 0 || h <= 0 || size.x <= 0 || size.y <= 0) return 1;
    return isStandardHeight ? (size.y / size.x) / (h / w) : (size.x / size.y) / (w / h);
}

void CameraSizeAdjuster::AdjustUI() {
    UIAdjuster::AdjustUI();
    auto* camera = object().getComponent<eng::Camera>();
    if (!camera || _currentAspectRate <= 0) return;
    camera->size = ASPECT_RATE_DICT[static_cast<std::size_t>(_basisAspectRateType) & 1u] * _basisCameraSize /
                   _currentAspectRate;
}

void UIPositionAdjuster::AdjustUI() {
    UIAdjuster::AdjustUI();
    eng::LayoutRect* rect = layoutRectOf(_layoutRect, object());
    if (!rect) return;
    if (IsIpad()) {
        rect->setAnchoredPosition(_iPadBaisisPos);
        return;
    }
    float t = widthStretch(engine().screen(), _baseAspectRateType);
    rect->setAnchoredPosition({_baisisPos.x + t * _moveDistance.x, _baisisPos.y + t * _moveDistance.y});
}

void UIScaleAdjuster::AdjustUI() {
    UIAdjuster::AdjustUI();
    // The element's own transform is scaled; the layout rectangle is only looked up, as it
    // is by the position adjuster.
    layoutRectOf(_layoutRect, object());
    float scale =
        IsIpad() ? _iPadScale : 1 + widthStretch(engine().screen(), _baseAspectRateType) * _scalingValue;
    object().setLocalScale({scale, scale, scale});
}

void AdRegionViewer::AdjustUI() {
    UIAdjuster::AdjustUI();
    if (!engine().platform().authoring) {
        object().destroy();
        return;
    }
    show();
}

void AdRegionViewer::show() {
    const float scale = IsIpad() ? 0.5f : 1.0f;
    const std::pair<eng::Ref<eng::SceneObject>*, bool> samples[] = {
        {&topBanner, (bannerType & Top) != 0},
        {&topBigBanner, (bannerType & BigTop) != 0},
        {&bottomBanner, (bannerType & Bottom) != 0},
        {&topRectangle, (rectangleType & RectangleTop) != 0},
        {&bottomRectangle, (rectangleType & RectangleBottom) != 0},
        {&titleIcon, (iconType & Title) != 0},
        {&helpIcon, (iconType & Help) != 0},
    };
    for (const auto& [sample, shown] : samples) {
        eng::SceneObject* o = sample->get();
        if (!o) continue;
        o->setActive(shown);
        if (!shown) continue;
        o->setLocalScale({scale, scale, 1});
        std::vector<eng::Graphic*> graphics;
        o->getComponentsInChildren(graphics, true);
        for (eng::Graphic* g : graphics) g->setTint(color);
    }
}

void registerAdjusterTypes(eng::ComponentRegistry& registry) {
    registry.add<CameraSizeAdjuster>("CameraSizeAdjuster");
    registry.add<UIPositionAdjuster>("UIPositionAdjuster");
    registry.add<UIScaleAdjuster>("UIScaleAdjuster");
    registry.add<AdRegionViewer>("AdRegionViewer");
}

}  // namespace st
