#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace st::levels {

/// Draws every chunk template with the game's renderer, headless, side by side in one picture:
/// blocks with their baked pictures (a variant per block, drawn as the tower draws them), the
/// character on top and the ground plate under each mission. False with `error` set on failure.
bool renderContactSheet(const std::vector<std::filesystem::path>& roots, const std::string& file,
                        std::string& error);

}  // namespace st::levels
