#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/support/run_game.h"

namespace eng::test {

/// What `stacktumble --dump-prefs` reports for the store in `data` (discarded JSON when it fails).
inline nlohmann::json dumpPrefs(const std::string& data) {
    auto r = runGame({"--dump-prefs", "--data-dir", data});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto start = r.output.find('{');
    if (start == std::string::npos) return nlohmann::json::value_t::discarded;
    return nlohmann::json::parse(r.output.substr(start), nullptr, false);
}

}  // namespace eng::test
