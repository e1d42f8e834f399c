#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/capsules/content.h"
#include "game/capsules/skin_popup.h"

namespace st {

/// Shows one tab's content at a time and opens the purchase pop-up.
class ContentController : public eng::Component {
public:
    eng::Ref<SkinPopup> popup;
    std::vector<eng::Ref<Content>> _cotents;

    static void reflect(eng::FieldBinder<ContentController>& f) {
        f.field("popup", &ContentController::popup).field("_cotents", &ContentController::_cotents);
    }

    /// The controller of the open collection, or null before one has started.
    static ContentController* Instance() { return _instance.get(); }

    void onStart() override { _instance = this; }
    /// Offers skin `index` in the pop-up.
    void SkinDidTouchOnIndex(std::int32_t index);
    /// Shows the content whose index is `index` and hides the others.
    void UpdateContentByIndex(std::int32_t index);

private:
    static inline eng::Ref<ContentController> _instance;
};

}  // namespace st
