#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng::test {

/// The values of each save begun, in order, from a journal of PrefStore::setJournal.
inline std::vector<nlohmann::json> savesBegun(const std::filesystem::path& journal) {
    std::vector<nlohmann::json> saves;
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.contains("begin")) saves.push_back(entry["prefs"]);
    }
    return saves;
}

/// The int `key` of one save's values, `def` when it is not there.
inline int savedInt(const nlohmann::json& prefs, const std::string& key, int def = 0) {
    auto it = prefs.find(key);
    return it == prefs.end() ? def : it->value("raw", def);
}

}  // namespace eng::test
