#pragma once

#include <string>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class LayoutRect;
class SceneObject;
struct Screen;
}  // namespace eng

namespace st {

/// Corrects a camera or an interface element, when it is created and again whenever the screen
/// changes size (a turned phone, a resized window), for a screen whose shape differs from the
/// authored 640 x 960 or 640 x 1136 one. In the authoring tool, `OnValidate` runs the correction
/// again after an edit.
class UIAdjuster : public eng::Component {
public:
    enum class AspectRateType { iPhone4 = 0, iPhone5 = 1 };

    static constexpr float SCREEN_SIZE_DEFULT_WIDTH = 640;
    static constexpr float SCREEN_SIZE_DEFULT_HEIGHT = 960;
    static constexpr eng::Vec2 SCREEN_SIZE_DEFULT{640, 960};
    static constexpr eng::Vec2 SCREEN_SIZE_640_960{640, 960};
    static constexpr eng::Vec2 SCREEN_SIZE_640_1136{640, 1136};

    void onCreated() override;
    /// The design-time hook: adjusts only while the game is not running.
    virtual void OnValidate();
    virtual void AdjustUI();

    float CurrentAspectRate() const { return _currentAspectRate; }
    /// True on a device whose model name contains "iPad": the tablet layout.
    bool IsIpad() const;
    /// (size w / size h) / (W / H), or with `isStandardHeight` (size h / size w) / (H / W).
    float GetScreenSizeRate(eng::Vec2 size, bool isStandardHeight) const;

    /// How much wider than the authored shape `screen` is: max((W/H) / (w/h) - 1, 0) with the
    /// authored size of `base`; 0 on screens as narrow or narrower.
    static float widthStretch(const eng::Screen& screen, AspectRateType base);
    static eng::Vec2 baseSizeOf(AspectRateType base);
    static bool isTabletModel(const std::string& deviceModel);

protected:
    /// The element's LayoutRect, looked up into `ref` the first time it is needed.
    static eng::LayoutRect* layoutRectOf(eng::Ref<eng::LayoutRect>& ref, eng::SceneObject& object);

    float _currentAspectRate = 0;
};

/// Registers the adjusters: CameraSizeAdjuster, UIPositionAdjuster, UIScaleAdjuster, AdRegionViewer.
void registerAdjusterTypes(eng::ComponentRegistry& registry);

}  // namespace st
