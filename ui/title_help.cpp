/*
 * On a tap, runs the base button's handling, hides the panel, then updates the ads.
 */
#include "ui/title_help.h"

#include "data/constants/scene_name.h"
#include "engine/core/scene_object.h"
#include "native/ad_manager.h"

namespace st {

void TitleHelp::OnClick() {
    ButtonAssistant::OnClick();
    object().setActive(false);
    // With no ad manager, the panel still closes.
    if (AdManager* ads = AdManager::Instance()) ads->UpdateAdWithScene(SceneName::TITLE, false);
}

}  // namespace st
