#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace eng::test {

/// The whole file, or "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace eng::test
