/*
 * Forwards both build values by reference from ProjectSetting::Entity(), so the references must
 * not outlive a call to ForgetEntity.
 */
#include "game/data/settings/player_settings_value.h"

#include "game/data/settings/project_setting.h"

namespace st {

const std::string& PlayerSettingsValue::BUNDLE_IDENTIFIER() {
    return ProjectSetting::Entity().applicationIdentifier;
}

const std::string& PlayerSettingsValue::PRODUCT_NAME() { return ProjectSetting::Entity().productName; }

}  // namespace st
