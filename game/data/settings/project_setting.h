#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/registry.h"
#include "game/data/settings/game_type.h"
#include "game/data/settings/share_location.h"

namespace st {

/// The project-wide settings asset (content/Data/ProjectSetting.json): the game type, the number of
/// stages, the share texts and hashtags, the application identifier and the store page addresses.
class ProjectSetting : public eng::SettingsAsset {
public:
    static constexpr const char* IS_LAUNCHED_PROJECT_FLAG_KEY = "IS_LAUNCHED_PROJECT_FLAG";

    /// The settings, loaded from "Data/ProjectSetting" on first use and kept for the run. When that
    /// fails, "Data/ProjectSetting not found" is logged once and an object with the built-in defaults
    /// stands in for the rest of the run, so callers always get one.
    static ProjectSetting& Entity();
    /// Drops the kept object; the next Entity loads again (tests, and tools that switch content).
    static void ForgetEntity();

    st::GameType GameType() const { return _gameType; }
    std::int32_t LoadStageNo() const { return _loadStageNo; }
    /// The share texts by place, in Japanese when the system language is Japanese, else in English.
    /// Built on first use; a later change of language does not rebuild it.
    const std::map<ShareLocation, std::string>& ShareFormatDict();
    /// The product hashtag for the system language, read on every access (and kept in `_tag`).
    const std::string& Tag();
    /// The store page of this platform: every access first resets both address fields to the store
    /// page settings, then gives the Android one on Android and the other one elsewhere.
    const std::string& StoreURL();
    /// StoreURL as on Android (true) or elsewhere (false).
    const std::string& StoreURLFor(bool onAndroid);

    /// Stages of the level-select flow.
    std::int32_t StageNum = 1;

    /// The app's package identifier (names the native plug-in's classes).
    std::string applicationIdentifier;
    /// The product's display name.
    std::string productName;
    /// The store page addresses StoreURL resets to; "{0}" stands for the application identifier.
    std::string iosStorePageURL;
    std::string androidStorePageURL;
    /// A sibling app's store page: the big banner's, and the cross promotion's for languages other
    /// than Japanese.
    std::string siblingAppStoreURL;
    /// The cross promotion's store page for Japanese.
    std::string siblingAppStoreURLJapanese;
    /// The maker's more-apps pages, which the desktop plug-in opens in the browser (Japanese, other).
    std::string moreAppsPageURLJapanese;
    std::string moreAppsPageURL;

    static void reflect(eng::FieldBinder<ProjectSetting>& f);

private:
    st::GameType _gameType = st::GameType::Mini;
    std::int32_t _loadStageNo = 6;
    std::string _shareFormatInTitle;
    std::string _shareFormatInClear;
    std::string _shareFormatInClearMission;
    std::string _shareFormatInMiss;
    std::string _shareFormatInMissMission;
    std::optional<std::map<ShareLocation, std::string>> _shareFormatDict;
    std::string _tag = "#Brindlewood #ブリンドル #もちぽよん";
    std::string _iosStoreURL;
    std::string _androidStoreURL;
};

}  // namespace st
