#pragma once

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/frame/button_assistant.h"

namespace st {

/// A dialog that promotes a sibling app, offered from the fourth launch on.
class CrossPromotionController : public eng::Component {
public:
    eng::Ref<eng::SceneObject> dialog;
    /// Offer the dialog when the scene starts.
    bool showOnStart = true;

    static void reflect(eng::FieldBinder<CrossPromotionController>& f) {
        f.field("dialog", &CrossPromotionController::dialog)
            .field("showOnStart", &CrossPromotionController::showOnStart);
    }

    void onStart() override;
    /// Shows the dialog when the app has been launched more than three times.
    void ShowCrossPromotion();
    /// Opens the sibling app's store page for the system language, then closes the dialog.
    void OpenUrl();
    void CloseDialog();
};

/// A button of the promotion dialog: opens the store page, or only closes the dialog.
class CrossPromotionButton : public ButtonAssistant {
public:
    eng::Ref<CrossPromotionController> controller;
    bool openStore = false;

    static void reflect(eng::FieldBinder<CrossPromotionButton>& f) {
        f.field("controller", &CrossPromotionButton::controller)
            .field("openStore", &CrossPromotionButton::openStore);
    }

    void OnClick() override;
};

}  // namespace st
