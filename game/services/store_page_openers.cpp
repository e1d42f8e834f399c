/*
 * Opens a sibling app's store page from the banner or from the cross-promotion dialog. Both routes
 * end in openStorePage, which logs a problem instead of passing it back. The dialog appears
 * through ShowCrossPromotion, and either kind of dialog button closes it again, the store one
 * after trying the page.
 */
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/settings/project_setting.h"
#include "game/data/settings/system_language.h"
#include "game/services/ad_manager.h"
#include "game/services/big_baner_assistant.h"
#include "game/services/cross_promotion_controller.h"

namespace st {

namespace {

// The device's browser or store; the address goes as data, never through a shell.
void openStorePage(const std::string& address) {
    eng::Engine* engine = eng::Engine::current();
    // Tested first, so a missing setting is logged as an error, apart from the milder warning for
    // a platform that cannot open the page.
    if (address.empty()) {
        eng::Log::error("no store page address in the settings");
    } else if (!engine || !engine->platform().tryOpenUrl(address)) {
        eng::Log::warning("cannot open " + address + ": no browser here");
    }
}

}  // namespace

void BigBanerAssistant::OnClick() {
    ButtonAssistant::OnClick();
    openStorePage(ProjectSetting::Entity().siblingAppStoreURL);
}

void CrossPromotionController::onStart() {
    if (showOnStart) ShowCrossPromotion();
}

void CrossPromotionController::ShowCrossPromotion() {
    // The count must exceed three: at 3 plays the dialog is left as it is, at 4 it is shown.
    if (dialog && AdManager::PlayTimes() > 3) dialog->setActive(true);
}

void CrossPromotionController::OpenUrl() {
    const ProjectSetting& settings = ProjectSetting::Entity();
    // Only the dialog picks an address by language; the banner uses siblingAppStoreURL for
    // everyone.
    openStorePage(systemLanguageIsJapanese() ? settings.siblingAppStoreURLJapanese
                                             : settings.siblingAppStoreURL);
    // Reached whether or not the page could be opened, so a failure does not leave the dialog
    // standing.
    CloseDialog();
}

void CrossPromotionController::CloseDialog() {
    if (dialog) dialog->setActive(false);
}

void CrossPromotionButton::OnClick() {
    ButtonAssistant::OnClick();
    if (!controller) return;
    if (openStore)
        controller->OpenUrl();
    else
        controller->CloseDialog();
}

}  // namespace st
