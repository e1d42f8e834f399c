/*
 * Checks how the game's settings assets are read from JSON under a resource root, what stands in
 * when an asset is missing or broken, and how the enum helpers map names and numbers. Each
 * SettingsTest case first chooses its roots, either the project's own content or a directory it
 * has written files into, and only then loads an asset. That order matters for the Entity()
 * settings, because the first access loads the object and later ones hand back the same one. The
 * platform language is the other input: it decides the share texts when they are first built and
 * the tag on each call.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/registry.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/data_types.h"
#include "game/data/settings/cache_data.h"
#include "game/data/settings/excel_data.h"
#include "game/data/settings/player_settings_value.h"
#include "game/data/settings/project_setting.h"
#include "tests/game/data/data_test_support.h"
#include "tests/support/test_engine.h"

namespace st {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// An engine that knows the data types and reads resources from `roots`.
class SettingsTest : public test::PlayerDataTest {
protected:
    // Types are registered before a test body runs, since loading an asset and fieldsOf both
    // depend on the registry knowing them.
    SettingsTest() { registerDataTypes(eng::ComponentRegistry::of(engine_)); }
    void useRoots(std::vector<std::filesystem::path> roots) {
        eng::Resources::of(engine_).setRoots(std::move(roots));
    }
    void useProjectContent() { useRoots({ST_SOURCE_CONTENT_DIR}); }
    // Changes only what the platform reports. Share texts that are already built keep their old
    // language.
    void setLanguage(const std::string& lang) { engine_.platform().systemLanguage = lang; }
    eng::Engine& engine() { return engine_; }

    // The fields as the registry writes them, private ones included.
    template <class T>
    nlohmann::json fieldsOf(const T& asset) {
        // The result of find is dereferenced unchecked, so T has to be one of the types registered
        // in the constructor.
        eng::SaveContext ctx;
        return eng::ComponentRegistry::writeFields(*eng::ComponentRegistry::of(engine_).find(typeid(T)),
                                                   &asset, ctx);
    }

private:
    eng::test::TestEngine engine_;
};

// The Japanese texts are spelled as UTF-8 bytes, so the comparison does not depend on the encoding
// the compiler assumes for the source.
const std::string kJapaneseTitle =
    "\xE4\xBF\xBA\xE3\x82\x92\xE8\x90\xBD\xE3\x81\xA8\xE3\x81\x99\xE3\x81\xAA\xE3\x82\x88\xEF\xBC\x81";
// The break between the first two pieces falls inside a multi-byte character. Adjacent literals
// are joined before use, so the bytes must stay in this order. The {0} is compared unfilled.
const std::string kJapaneseResult =
    "\xE3\x81\x86\xE3\x82\x8F\xE3\x83\xBC\xE3\x83\xBC\xEF\xBC\x81\xE8\x90\xBD\xE3\x81\xA1\xE3\x81\x9F\xE3\x83"
    "\xBC"
    "\xE3\x83\xBC\xEF\xBC\x81\n\xE3\x82\xB9\xE3\x82\xB3\xE3\x82\xA2\xEF\xBC\x9A{0}";
const std::string kJapaneseMissionClear =
    "\xE3\x83\x9F\xE3\x83\x83\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3 Lv : {0} "
    "\n\xE3\x82\xAF\xE3\x83\xAA\xE3\x82\xA2"
    "\xEF\xBC\x81";
const std::string kJapaneseMissionMiss =
    "\xE3\x83\x9F\xE3\x83\x83\xE3\x82\xB7\xE3\x83\xA7\xE3\x83\xB3 Lv : {0} "
    "\n\xE5\xA4\xB1\xE6\x95\x97\xEF\xBC\x81";
const std::string kJapaneseTag = "#\xE3\x83\x94\xE3\x83\xA9\xE3\x83\x9F\xE3\x83\x83\xE3\x82\xB3";

TEST_F(SettingsTest, ShareTextsFollowTheSystemLanguage) {
    using L = ShareLocation;
    // Title and the two mission texts have their own wording, while Result, Clear and Miss share
    // one.
    const std::map<L, std::string> japanese = {
        {L::Title, kJapaneseTitle},
        {L::Result, kJapaneseResult},
        {L::Clear, kJapaneseResult},
        {L::Miss, kJapaneseResult},
        {L::MissionClear, kJapaneseMissionClear},
        {L::MissionMiss, kJapaneseMissionMiss},
    };
    const std::map<L, std::string> english = {
        {L::Title, "Don't drop down me!"},
        {L::Result, "Hey!\n#My Score :{0}"},
        {L::Clear, "Hey!\n#My Score :{0}"},
        {L::Miss, "Hey!\n#My Score :{0}"},
        {L::MissionClear, "Mission Lv : {0}  \nClear!!"},
        {L::MissionMiss, "Mission Lv : {0}  \nFailed!!"},
    };
    // A region suffix still counts as Japanese, but "jam" does not, so comparing just the first
    // two letters would fail here. Languages other than Japanese get the English texts.
    const std::pair<const char*, const std::map<L, std::string>*> cases[] = {
        {"ja", &japanese}, {"ja-JP", &japanese}, {"en", &english}, {"zh-Hans", &english}, {"jam", &english}};
    useProjectContent();
    for (const auto& [lang, expected] : cases) {
        SCOPED_TRACE(lang);
        // The texts are built once per entity, so without this the second language would still see
        // the texts of the first. The resource cache is cleared too, so that the next Entity()
        // starts from a newly read asset.
        ProjectSetting::ForgetEntity();
        eng::Resources::of(engine()).clear();
        setLanguage(lang);
        EXPECT_EQ(ProjectSetting::Entity().ShareFormatDict(), *expected);
        // The comparison is by address: it asks which table the case points to, not whether the
        // contents match.
        EXPECT_EQ(ProjectSetting::Entity().Tag(), expected == &japanese ? kJapaneseTag : "#StackTumble");
    }
}

TEST_F(SettingsTest, ShareTextsAreBuiltOnceButTheTagFollowsTheLanguage) {
    useProjectContent();
    setLanguage("en");
    ProjectSetting& settings = ProjectSetting::Entity();
    EXPECT_EQ(settings.ShareFormatDict().at(ShareLocation::Title), "Don't drop down me!");
    // The first ShareFormatDict() call has already built the table in English, so the switch shows
    // only in Tag(), which looks at the language again.
    setLanguage("ja");
    EXPECT_EQ(settings.ShareFormatDict().at(ShareLocation::Title), "Don't drop down me!");
    EXPECT_EQ(settings.Tag(), kJapaneseTag);
    // After the call the private field holds the same text that Tag() returned.
    EXPECT_EQ(fieldsOf(settings)["_tag"], kJapaneseTag);
}

TEST_F(SettingsTest, TheTagFieldDefaultsToTheHashtagLine) {
    // A freshly constructed object is used, with no asset loaded and no Tag() call, so this is the
    // field's own initial value.
    EXPECT_EQ(fieldsOf(ProjectSetting())["_tag"],
              "#Brindlewood #\xE3\x83\x96\xE3\x83\xAA\xE3\x83\xB3\xE3\x83\x89\xE3\x83\xAB "
              "#\xE3\x82\x82\xE3\x81\xA1\xE3\x81\xBD\xE3\x82\x88\xE3\x82\x93");
}

TEST_F(SettingsTest, StoreURLResetsBothAddressesOnEveryAccess) {
    // The two private addresses differ from the page addresses on purpose, so that overwriting
    // them is visible in the fields.
    dir().write("Data/ProjectSetting.json", R"({"kind": "settings", "type": "ProjectSetting",
        "applicationIdentifier": "com.example.tower",
        "iosStorePageURL": "https://ios.example/app/1",
        "androidStorePageURL": "https://android.example/details?id={0}",
        "_iosStoreURL": "https://short.example/i", "_androidStoreURL": "https://short.example/a"})");
    useRoots({dir().path()});
    ProjectSetting& settings = ProjectSetting::Entity();
    // Loading alone leaves the stored address as the asset gave it; the first StoreURL access
    // replaces it.
    EXPECT_EQ(fieldsOf(settings)["_androidStoreURL"], "https://short.example/a");

    // The {0} in the Android address is replaced by applicationIdentifier, so id={0} becomes
    // id=com.example.tower.
    EXPECT_EQ(settings.StoreURLFor(true), "https://android.example/details?id=com.example.tower");
    EXPECT_EQ(settings.StoreURLFor(false), "https://ios.example/app/1");
    EXPECT_EQ(settings.StoreURL(), "https://ios.example/app/1");  // this build is not for Android
    nlohmann::json fields = fieldsOf(settings);
    EXPECT_EQ(fields["_iosStoreURL"], "https://ios.example/app/1");
    EXPECT_EQ(fields["_androidStoreURL"], "https://android.example/details?id=com.example.tower");
}

TEST_F(SettingsTest, TheProjectsOwnSettingsLoad) {
    useProjectContent();
    // The capture has to exist before the first Entity() call, because that is when loading would
    // log a problem.
    LogCapture log;
    ProjectSetting& settings = ProjectSetting::Entity();
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.records().empty()) << log.records().front().message;
    EXPECT_EQ(settings.GameType(), GameType::Mini);
    EXPECT_EQ(settings.LoadStageNo(), 6);
    EXPECT_EQ(settings.StageNum, 1);
    EXPECT_FALSE(settings.applicationIdentifier.empty());
    EXPECT_EQ(PlayerSettingsValue::BUNDLE_IDENTIFIER(), settings.applicationIdentifier);
    EXPECT_EQ(PlayerSettingsValue::PRODUCT_NAME(), "StackTumble");
    EXPECT_NE(settings.StoreURLFor(true).find(settings.applicationIdentifier), std::string::npos);
    for (bool android : {true, false}) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(settings.StoreURLFor(android).rfind("https://", 0), 0u);
        EXPECT_EQ(settings.StoreURLFor(android).find("{0}"), std::string::npos);
    }
    EXPECT_EQ(&ProjectSetting::Entity(), &settings);
}

// Compares the whole message, so an error that merely contains the text is not counted.
int countExactly(const LogCapture& log, const std::string& message) {
    int n = 0;
    for (const auto& r : log.records()) n += r.level == LogLevel::Error && r.message == message;
    return n;
}

TEST_F(SettingsTest, AMissingSettingsAssetIsReportedOnceAndDefaultsStandIn) {
    useRoots({dir().path()});
    LogCapture log;
    ProjectSetting& settings = ProjectSetting::Entity();
    CacheData& cache = CacheData::Entity();
    EXPECT_EQ(settings.GameType(), GameType::Mini);
    EXPECT_EQ(settings.LoadStageNo(), 6);
    EXPECT_EQ(cache.StageNo, 1);
    cache.CurrentCoin = 4;
    EXPECT_EQ(&ProjectSetting::Entity(), &settings);
    EXPECT_EQ(CacheData::Entity().CurrentCoin, 4);
    // Both entities were fetched twice, so a count of 1 shows that a failed load is not tried and
    // reported again.
    EXPECT_EQ(countExactly(log, "Data/ProjectSetting not found"), 1);
    EXPECT_EQ(countExactly(log, "Data/CacheData not found"), 1);
}

TEST_F(SettingsTest, ABrokenSettingsAssetIsReportedWithItsCause) {
    // GameType has the values 1, 2 and 4, so 3 is refused and the default Mini stands in.
    dir().write("Data/ProjectSetting.json",
                R"({"kind": "settings", "type": "ProjectSetting", "_gameType": 3})");
    useRoots({dir().path()});
    LogCapture log;
    EXPECT_EQ(ProjectSetting::Entity().GameType(), GameType::Mini);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Data/ProjectSetting not found"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "_gameType"));
}

TEST_F(SettingsTest, ThePlayRecordIsResetOnFirstLoadWhateverTheAssetHolds) {
    // Each value differs from its reset state, so a field that the reset missed would show up
    // below.
    dir().write("Data/CacheData.json", R"({"kind": "settings", "type": "CacheData", "IsClear": true,
        "IsNewRecored": true, "StageNo": 9, "CurrentScore": 3.5, "CurrentCoin": 12})");
    useRoots({dir().path()});
    CacheData& cache = CacheData::Entity();
    EXPECT_FALSE(cache.IsClear);
    EXPECT_FALSE(cache.IsNewRecored);
    EXPECT_EQ(cache.StageNo, 1);
    EXPECT_EQ(cache.CurrentScore, 0);
    EXPECT_EQ(cache.CurrentCoin, 0);

    cache.IsClear = true;
    cache.StageNo = 4;
    cache.CurrentScore = 250;
    // The reset belongs to the first load only. If each Entity() call did it, the values written
    // above would be lost.
    EXPECT_EQ(&CacheData::Entity(), &cache);
    EXPECT_TRUE(CacheData::Entity().IsClear);  // later uses see what the play wrote
    EXPECT_EQ(CacheData::Entity().StageNo, 4);
    cache.Refresh();
    EXPECT_FALSE(cache.IsClear);
    EXPECT_EQ(cache.StageNo, 1);
    EXPECT_EQ(cache.CurrentScore, 0);
}

TEST_F(SettingsTest, ExcelDataGivesOneCellPerRow) {
    // The rows have two, one and no cells, so every column asked for below is out of range for at
    // least one row.
    dir().write("Data/Table.json", R"({"kind": "settings", "type": "ExcelData",
        "RowDataList": [{"DataList": ["a", "b"]}, {"DataList": ["c"]}, {"DataList": []}]})");
    useRoots({dir().path()});
    auto table = eng::Resources::of(engine()).load<ExcelData>("Data/Table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetColumnDataList(0), (std::vector<std::string>{"a", "c", ""}));
    EXPECT_EQ(table->GetColumnDataList(1), (std::vector<std::string>{"b", "", ""}));
    // A negative column is treated like one past the end of every row: the result still has three
    // entries.
    EXPECT_EQ(table->GetColumnDataList(-1), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(ExcelData().GetColumnDataList(0).empty());

    // The row is a bare array instead of an object with a DataList, so tryLoad fails and its error
    // names that field.
    dir().write("Data/Bad.json", R"({"kind": "settings", "type": "ExcelData", "RowDataList": [["a"]]})");
    std::string error;
    EXPECT_FALSE(eng::Resources::of(engine()).tryLoad<ExcelData>("Data/Bad", error));
    EXPECT_NE(error.find("DataList"), std::string::npos) << error;
}

TEST(EnumUtility, NamesAndNumbersOfTheGameEnums) {
    EXPECT_EQ(EnumUtility<GameType>::GetTypeNum(), 3);
    EXPECT_EQ(EnumUtility<ShareLocation>::GetTypeNum(), 6);
    std::vector<int> order;
    EnumUtility<GameType>::ExcuteActionInAllValue([&](GameType t) { order.push_back(static_cast<int>(t)); });
    // The values are visited as declared, 1, 2 and 4, so counting up from zero would not reproduce
    // them.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(EnumUtility<ShareLocation>::ContainsKey("MissionMiss"));
    EXPECT_FALSE(EnumUtility<ShareLocation>::ContainsKey("missionmiss"));
    EXPECT_EQ(EnumUtility<GameType>::KeyToType("LevelSelect"), GameType::LevelSelect);
    // An unknown name gives an empty optional rather than some default enumerator.
    EXPECT_EQ(EnumUtility<GameType>::KeyToType("Huge"), std::nullopt);
    EXPECT_EQ(EnumUtility<ShareLocation>::NoToType(3), ShareLocation::Miss);
}

}  // namespace
}  // namespace st
