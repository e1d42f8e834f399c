/*
 * Loads the settings asset once, keeps it in a file-level pointer and derives the share texts,
 * hashtag and store addresses from it and the system language. Callers start at Entity, which
 * falls back to a default object when loading fails. The derived values are written into the
 * object's own fields and returned by reference, so a later call can change what an earlier
 * reference shows. reflect names the fields for the asset loader.
 */
#include "game/data/settings/project_setting.h"

#include <memory>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/constants/resources_file_path.h"
#include "game/data/settings/system_language.h"
#include "game/data/util/string_utility.h"

namespace st {

namespace {

std::shared_ptr<ProjectSetting> gEntity;

// For example, an address ending in "id={0}" and the identifier "com.example.game" give one ending
// in "id=com.example.game".
std::string withIdentifier(const std::string& address, const std::string& identifier) {
    return StringUtility::FormatWith(address, identifier);
}

}  // namespace

ProjectSetting& ProjectSetting::Entity() {
    if (gEntity) return *gEntity;
    constexpr const char* kPath = ResourcesFilePath::ASSET_PROJECT_SETTING;
    // Logged as the reason when no engine runs, since tryLoad is then not called to give one.
    std::string error = "no engine is running";
    if (eng::Engine* engine = eng::Engine::current())
        gEntity = eng::Resources::of(*engine).tryLoad<ProjectSetting>(kPath, error);
    if (!gEntity) {
        eng::Log::error(std::string(kPath) + " not found");
        eng::Log::error(error);
        // Keeping the fallback in gEntity makes the next call return at the first check, so a
        // failed load is neither repeated nor logged again until ForgetEntity.
        gEntity = std::make_shared<ProjectSetting>();
    }
    return *gEntity;
}

// References taken from Entity must not be used after this, since it gives up the ownership held
// here.
void ProjectSetting::ForgetEntity() { gEntity.reset(); }

const std::map<ShareLocation, std::string>& ProjectSetting::ShareFormatDict() {
    if (_shareFormatDict) return *_shareFormatDict;
    // Both branches overwrite the five texts, so wording loaded from the asset is not what the map
    // holds.
    if (systemLanguageIsJapanese()) {
        _shareFormatInTitle = "俺を落とすなよ！";
        _shareFormatInClear = "うわーー！落ちたーー！\nスコア：{0}";
        _shareFormatInClearMission = "ミッション Lv : {0} \nクリア！";
        _shareFormatInMiss = "うわーー！落ちたーー！\nスコア：{0}";
        _shareFormatInMissMission = "ミッション Lv : {0} \n失敗！";
    } else {
        _shareFormatInTitle = "Don't drop down me!";
        _shareFormatInClear = "Hey!\n#My Score :{0}";
        _shareFormatInClearMission = "Mission Lv : {0}  \nClear!!";
        _shareFormatInMiss = "Hey!\n#My Score :{0}";
        _shareFormatInMissMission = "Mission Lv : {0}  \nFailed!!";
    }
    // The map copies the strings, so a later change to a _shareFormat field does not reach it.
    // Result and Clear share one text.
    _shareFormatDict = std::map<ShareLocation, std::string>{
        {ShareLocation::Title, _shareFormatInTitle},
        {ShareLocation::Result, _shareFormatInClear},
        {ShareLocation::Clear, _shareFormatInClear},
        {ShareLocation::Miss, _shareFormatInMiss},
        {ShareLocation::MissionClear, _shareFormatInClearMission},
        {ShareLocation::MissionMiss, _shareFormatInMissMission},
    };
    return *_shareFormatDict;
}

const std::string& ProjectSetting::Tag() {
    _tag = systemLanguageIsJapanese() ? "#ピラミッコ" : "#StackTumble";
    return _tag;
}

const std::string& ProjectSetting::StoreURL() {
#ifdef __ANDROID__
    return StoreURLFor(true);
#else
    return StoreURLFor(false);
#endif
}

const std::string& ProjectSetting::StoreURLFor(bool onAndroid) {
    _iosStoreURL = withIdentifier(iosStorePageURL, applicationIdentifier);
    _androidStoreURL = withIdentifier(androidStorePageURL, applicationIdentifier);
    return onAndroid ? _androidStoreURL : _iosStoreURL;
}

void ProjectSetting::reflect(eng::FieldBinder<ProjectSetting>& f) {
    // _shareFormatDict is not listed because it is built from the texts at run time.
    f.field("_gameType", &ProjectSetting::_gameType)
        .field("StageNum", &ProjectSetting::StageNum)
        .field("_loadStageNo", &ProjectSetting::_loadStageNo)
        .field("_shareFormatInTitle", &ProjectSetting::_shareFormatInTitle)
        .field("_shareFormatInClear", &ProjectSetting::_shareFormatInClear)
        .field("_shareFormatInClearMission", &ProjectSetting::_shareFormatInClearMission)
        .field("_shareFormatInMiss", &ProjectSetting::_shareFormatInMiss)
        .field("_shareFormatInMissMission", &ProjectSetting::_shareFormatInMissMission)
        .field("_tag", &ProjectSetting::_tag)
        .field("_iosStoreURL", &ProjectSetting::_iosStoreURL)
        .field("_androidStoreURL", &ProjectSetting::_androidStoreURL)
        .field("applicationIdentifier", &ProjectSetting::applicationIdentifier)
        .field("productName", &ProjectSetting::productName)
        .field("iosStorePageURL", &ProjectSetting::iosStorePageURL)
        .field("androidStorePageURL", &ProjectSetting::androidStorePageURL)
        .field("siblingAppStoreURL", &ProjectSetting::siblingAppStoreURL)
        .field("siblingAppStoreURLJapanese", &ProjectSetting::siblingAppStoreURLJapanese)
        .field("moreAppsPageURLJapanese", &ProjectSetting::moreAppsPageURLJapanese)
        .field("moreAppsPageURL", &ProjectSetting::moreAppsPageURL);
}

}  // namespace st
