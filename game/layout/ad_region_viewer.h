/*
 * Declares an overlay driven by three integer masks, each bit of which stands for one referenced
 * sample object. UIAdjuster decides when AdjustUI runs, and the private show then applies masks,
 * scale and tint to the samples.
 */
#pragma once

#include "engine/assets/registry.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "game/layout/ui_adjuster.h"

namespace st {

/// A design-time overlay marking where advertisements appear: in the authoring tool it shows the
/// sample of each region whose flag is set, tinted; while the game runs it removes itself.
class AdRegionViewer : public UIAdjuster {
public:
    // Bit values for bannerType: 5 is Top plus BigTop, so those two samples show and the bottom
    // one is hidden.
    enum BannerType { Top = 1, Bottom = 2, BigTop = 4 };
    enum RectangleType { RectangleTop = 1, RectangleBottom = 2 };
    enum IconType { Title = 1, Help = 2 };

    // Plain integers, because a combination such as 3 is no single enumerator. The default 0 hides
    // every sample of the group.
    int bannerType = 0;
    int rectangleType = 0;
    int iconType = 0;
    // A reference left empty is skipped, so an overlay need not have all the samples.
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

    // Reached through UIAdjuster on creation, on a screen change and from OnValidate while
    // authoring.
    void AdjustUI() override;

private:
    void show();
};

}  // namespace st
