/*
 * Holds the resource and scene constants against the content they name. The first test goes both
 * ways: from each table entry to a file under one of the roots, then from the resource files found
 * there back to the table. The other tests check how the names are spelled and that each scene's
 * number is its position in the scene list of build.json. Only files are read; no engine is
 * started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "game/data/constants/resources_file_path.h"
#include "game/data/constants/scene_name.h"
#include "game/data/constants/scene_no.h"

namespace st {
namespace {

namespace fs = std::filesystem;

// The resource roots in the order the game searches them.
const fs::path kRoots[] = {ST_BUILD_CONTENT_DIR, ST_SOURCE_CONTENT_DIR};

// Whether the engine loads the file as a resource, judged from the file itself.
bool isResource(const fs::path& file) {
    std::string ext = file.extension().string();
    if (ext == ".png" || ext == ".wav" || ext == ".ogg") return true;
    if (ext != ".json") return false;
    std::ifstream in(file);
    // Parsing with exceptions off turns broken JSON into a discarded value, which is no object, so
    // such a file counts as no resource instead of ending the test.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("kind")) return false;
    return doc["kind"] == "settings" || doc["kind"] == "prefab" || doc["kind"] == "atlas";
}

TEST(ResourcesFilePath, NamesEveryResourceOfTheContentAndNothingElse) {
    std::set<std::string> listed;
    for (const auto& entry : ResourcesFilePath::kEntries) {
        SCOPED_TRACE(entry.name);
        bool found = false;
        for (const fs::path& root : kRoots) found = found || fs::is_regular_file(root / entry.file);
        EXPECT_TRUE(found) << entry.file << " is in no content folder";
        // The path is the file name without its extension and with forward slashes: a file a/b.png
        // goes with the path a/b.
        EXPECT_EQ(fs::path(entry.file).replace_extension().generic_string(), entry.path);
        listed.insert(entry.file);
    }
    for (const fs::path& root : kRoots) {
        // Iterating over a missing folder would throw, so an absent root is passed over.
        if (!fs::is_directory(root)) continue;
        for (const auto& f : fs::recursive_directory_iterator(root)) {
            if (!f.is_regular_file() || !isResource(f.path())) continue;
            std::string rel = fs::relative(f.path(), root).generic_string();
            EXPECT_TRUE(listed.contains(rel)) << rel << " has no ResourcesFilePath entry";
        }
    }
}

TEST(ResourcesFilePath, NamesFollowTheKindAndTheFileName) {
    EXPECT_STREQ(ResourcesFilePath::ASSET_CACHE_DATA, "Data/CacheData");
    EXPECT_STREQ(ResourcesFilePath::ASSET_PROJECT_SETTING, "Data/ProjectSetting");
    std::set<std::string> names;
    for (const auto& entry : ResourcesFilePath::kEntries) {
        std::string name = entry.name;
        // insert() reports false for a name that is already in the set.
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_TRUE(name.starts_with("ASSET_") || name.starts_with("PREFAB_") ||
                    name.starts_with("TEXTURE_") || name.starts_with("AUDIO_"))
            << name;
        EXPECT_EQ(name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string::npos) << name;
    }
}

TEST(SceneConstants, MatchTheBuildList) {
    std::ifstream in(fs::path(ST_SOURCE_CONTENT_DIR) / "build.json");
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    // After a failed parse contains() is false, so the test stops here and not at the lookups
    // below.
    ASSERT_TRUE(build.contains("scenes"));
    const std::pair<const char*, int> scenes[] = {
        {SceneName::TITLE, SceneNo::TITLE},   {SceneName::GAME, SceneNo::GAME},
        {SceneName::RESULT, SceneNo::RESULT}, {SceneName::COLLECTION, SceneNo::COLLECTION},
        {SceneName::GACHA, SceneNo::GACHA},   {SceneName::MODE_SELECT, SceneNo::MODE_SELECT},
        {SceneName::BASICS, SceneNo::BASICS}, {SceneName::SEQUENCES, SceneNo::SEQUENCES},
    };
    // Equal sizes rule out a scene in the build list that has no constant.
    ASSERT_EQ(build["scenes"].size(), std::size(scenes));
    for (const auto& [name, number] : scenes) EXPECT_EQ(build["scenes"][number], name);
}

}  // namespace
}  // namespace st
