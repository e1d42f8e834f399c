#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tools/baker/recipe_book.h"

namespace bake {

/// Reads a JSON file into `doc`; false with `error` naming the file when it cannot be opened or parsed.
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& doc, std::string& error);

/// The scenes that show each picture: what the scene files name (their objects' fields and the
/// prefabs they instance or hold as templates, followed through), each name's localised forms
/// (`_en`, `_cns`, `_cnt`), and the picture table's "scenes" hints for pictures the code chooses at
/// run time ({"pictures": ["main_block_*", ...], "scenes": ["Game"]}: a trailing '*' matches any
/// ending). A picture no scene shows has an empty set.
using SceneSets = std::map<std::string, std::set<std::string>>;

bool sceneSetsOf(const std::filesystem::path& content, const nlohmann::json& table,
                 const std::vector<PictureEntry>& entries, SceneSets& out, std::string& error);

/// The pictures of one atlas grouped into pages: one page per set of scenes that show them, the
/// page most scenes share first (it keeps the atlas's own file name). Pictures of the same set
/// stay together however small, so a scene reads no picture it does not show.
struct PagePlan {
    std::set<std::string> scenes;
    std::vector<std::string> pictures;
};
std::vector<PagePlan> planPages(const std::vector<std::string>& pictures, const SceneSets& sets);

}  // namespace bake
