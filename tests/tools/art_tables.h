#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

// The authored art tables, read once for the art tests.
namespace art_tables {

inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
}

inline const nlohmann::json& pictureTable() {
    static const nlohmann::json table =
        readJson(std::filesystem::path(ST_SOURCE_CONTENT_DIR) / "Art/pictures.json");
    return table;
}

}  // namespace art_tables
