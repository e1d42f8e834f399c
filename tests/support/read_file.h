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

/// A recorded script without the comment lines its header holds.
inline std::string scriptBodyOf(const std::string& text) {
    std::string body;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("#")) body += line + "\n";
    return body;
}

}  // namespace eng::test
