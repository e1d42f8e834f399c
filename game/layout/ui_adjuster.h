#pragma once

#include <array>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
class LayoutRect;
struct Screen;
}  // namespace eng

namespace st {

/// Corrects a camera or an interface element once, when it is created, for a screen whose shape
/// differs from the authored 640 x 960 or 640 x 1136 one. In the authoring tool, `OnValidate`
/// runs the correction again after an edit.
class UIAdjuster : public eng::Component {
public:
    enum class AspectRateType { iPhone4 = 0, iPhone5 = 1 };

    static constexpr float SCREEN_SIZE_DEFULT_WIDTH = 640;
    static constexpr float SCREEN_SIZE_DEFULT_HEIGHT = 960;
    static constexpr eng::Vec2 SCREEN_SIZE_DEFULT{640, 960};
    static constexpr eng::Vec2 SCREEN_SIZE_640_960{640, 960};
    static constexpr eng::Vec2 SCREEN_SIZE_640_1136{640, 1136};

    void onCreated() override { AdjustUI(); }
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
    float _currentAspectRate = 0;
};

/// On a camera: keeps the authored visible width on every screen; the visible height follows
/// the screen.
class CameraSizeAdjuster : public UIAdjuster {
public:
    using AspectRateType = UIAdjuster::AspectRateType;
    /// Authored width / height of each layout.
    static constexpr std::array<float, 2> ASPECT_RATE_DICT{0.6666667f, 0.5633803f};

    float _basisCameraSize = 6;
    AspectRateType _basisAspectRateType = AspectRateType::iPhone5;

    static void reflect(eng::FieldBinder<CameraSizeAdjuster>& f) {
        f.field("_basisCameraSize", &CameraSizeAdjuster::_basisCameraSize)
            .field("_basisAspectRateType", &CameraSizeAdjuster::_basisAspectRateType);
    }

    void AdjustUI() override;
};

/// On an anchored interface element (a LayoutRect): moves it by the width stretch times
/// `_moveDistance` from `_baisisPos`, or to `_iPadBaisisPos` on a tablet.
class UIPositionAdjuster : public UIAdjuster {
public:
    AspectRateType _baseAspectRateType = AspectRateType::iPhone5;
    eng::Vec2 _baisisPos{};
    eng::Vec2 _moveDistance{};
    eng::Vec2 _iPadBaisisPos{};

    static void reflect(eng::FieldBinder<UIPositionAdjuster>& f) {
        f.field("_baseAspectRateType", &UIPositionAdjuster::_baseAspectRateType)
            .field("_baisisPos", &UIPositionAdjuster::_baisisPos)
            .field("_moveDistance", &UIPositionAdjuster::_moveDistance)
            .field("_iPadBaisisPos", &UIPositionAdjuster::_iPadBaisisPos);
    }

    void AdjustUI() override;

private:
    eng::Ref<eng::LayoutRect> _layoutRect;
};

/// On an interface element: scales it by 1 + the width stretch times `_scalingValue`, or to
/// `_iPadScale` on a tablet.
class UIScaleAdjuster : public UIAdjuster {
public:
    AspectRateType _baseAspectRateType = AspectRateType::iPhone5;
    float _scalingValue = 0;
    float _iPadScale = 1;

    static void reflect(eng::FieldBinder<UIScaleAdjuster>& f) {
        f.field("_baseAspectRateType", &UIScaleAdjuster::_baseAspectRateType)
            .field("_scalingValue", &UIScaleAdjuster::_scalingValue)
            .field("_iPadScale", &UIScaleAdjuster::_iPadScale);
    }

    void AdjustUI() override;

private:
    eng::Ref<eng::LayoutRect> _layoutRect;
};

/// A design-time overlay marking where advertisements appear: in the authoring tool it shows the
/// sample of each region whose flag is set, tinted; while the game runs it removes itself.
class AdRegionViewer : public UIAdjuster {
public:
    enum BannerType { Top = 1, Bottom = 2, BigTop = 4 };
    enum RectangleType { RectangleTop = 1, RectangleBottom = 2 };
    enum IconType { Title = 1, Help = 2 };

    int bannerType = 0;
    int rectangleType = 0;
    int iconType = 0;
    eng::Ref<eng::SceneObject> topBanner;
    eng::Ref<eng::SceneObject> topBigBanner;
    eng::Ref<eng::SceneObject> bottomBanner;
    eng::Ref<eng::SceneObject> topRectangle;
    eng::Ref<eng::SceneObject> bottomRectangle;
    eng::Ref<eng::SceneObject> titleIcon;
    eng::Ref<eng::SceneObject> helpIcon;
    eng::Color color{1, 1, 1, 0.8f};

    static void reflect(eng::FieldBinder<AdRegionViewer>& f) {
        f.field("bannerType", &AdRegionViewer::bannerType)
            .field("rectangleType", &AdRegionViewer::rectangleType)
            .field("iconType", &AdRegionViewer::iconType)
            .field("topBanner", &AdRegionViewer::topBanner)
            .field("topBigBanner", &AdRegionViewer::topBigBanner)
            .field("bottomBanner", &AdRegionViewer::bottomBanner)
            .field("topRectangle", &AdRegionViewer::topRectangle)
            .field("bottomRectangle", &AdRegionViewer::bottomRectangle)
            .field("titleIcon", &AdRegionViewer::titleIcon)
            .field("helpIcon", &AdRegionViewer::helpIcon)
            .field("color", &AdRegionViewer::color);
    }

    void AdjustUI() override;

private:
    void show();
};

void registerAdjusterTypes(eng::ComponentRegistry& registry);

}  // namespace st
