/*
 * Switches tab contents by comparing their indices and opens the purchase pop-up for a chosen
 * skin.
 */
#include "game/capsules/content_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace st {

void ContentController::SkinDidTouchOnIndex(std::int32_t index) {
    if (!popup) {
        eng::Log::error("ContentController: no pop-up");
        return;
    }
    // The skin is set before activation, so the pop-up already knows it when it appears.
    popup->skinId = index;
    popup->object().setActive(true);
}

void ContentController::UpdateContentByIndex(std::int32_t index) {
    for (const auto& content : _cotents)
        if (content) content->object().setActive(content->index == index);
}

}  // namespace st
