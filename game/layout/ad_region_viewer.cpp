/*
 * Switches the sample objects of the ad regions on or off from three flag masks, or destroys its
 * own object outside authoring. AdjustUI makes that choice and hands the switching to show.
 */
#include "game/layout/ad_region_viewer.h"

#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/platform_info.h"
#include "engine/ui/graphic.h"

namespace st {

void AdRegionViewer::AdjustUI() {
    UIAdjuster::AdjustUI();
    if (!engine().platform().authoring) {
        object().destroy();
        return;
    }
    show();
}

void AdRegionViewer::show() {
    // Half scale on iPad models, applied to x and y of the shown samples.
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
    // Hidden samples are switched off too, so clearing a flag and running this again removes its
    // region.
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

}  // namespace st
