#pragma once

#include <string>

namespace st {

/// Build values. The package identifier and the product name are settings of the project settings
/// asset (ProjectSetting::Entity()), so they are read from it rather than written here.
struct PlayerSettingsValue {
    static constexpr const char* BUNDLE_VERSION = "1.0.0";
    static const std::string& BUNDLE_IDENTIFIER();
    static const std::string& PRODUCT_NAME();
};

}  // namespace st
