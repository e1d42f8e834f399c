/*
 * Opens and closes the title's help panel and switches the advertising layout along with it. The
 * opener hooks the click of the button on its own object at start and activates the panel; the
 * panel is itself a button and deactivates itself when clicked.
 */
#include "game/screens/title_help.h"

#include "engine/core/log.h"
#include "game/data/constants/scene_name.h"
#include "game/data/settings/game_type.h"
#include "game/data/settings/project_setting.h"
#include "game/services/ad_manager.h"

namespace st {

void TitleHelp::OnClick() {
    ButtonAssistant::OnClick();
    object().setActive(false);
    if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithScene(SceneName::TITLE, false);
}

void TitleHelpOpener::onStart() {
    auto* button = object().getComponent<ButtonAssistant>();
    if (!button) {
        eng::Log::error("TitleHelpOpener: no button on '" + object().path() + "'");
        return;
    }
    button->onClick.subscribe(*this, [this] { Open(); });
}

void TitleHelpOpener::Open() {
    // Under Mini the button is on its way to the tutorial play.
    if (ProjectSetting::Entity().GameType() == GameType::Mini) return;
    // With no panel to show, the advertising layout is left alone too, so the two stay in step.
    eng::SceneObject* panel = _panel.get();
    if (!panel) return;
    panel->setActive(true);
    if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithTitleHelp();
}

}  // namespace st
