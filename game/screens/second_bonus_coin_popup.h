#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

namespace st {

/// Shows the Japanese or the other-language variant of the result screen's bonus-coin pop-up, by
/// the device's language.
class SecondBonusCoinPopup : public eng::Component {
public:
    eng::Ref<eng::SceneObject> popupJP;
    eng::Ref<eng::SceneObject> popupOthers;

    static void reflect(eng::FieldBinder<SecondBonusCoinPopup>& f) {
        f.field("popupJP", &SecondBonusCoinPopup::popupJP)
            .field("popupOthers", &SecondBonusCoinPopup::popupOthers);
    }

    void onStart() override;
};

}  // namespace st
