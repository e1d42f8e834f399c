#pragma once

#include <filesystem>
#include <string>

#include "tools/baker/recipe_book.h"

namespace bake {

/// The sizes of the application icon the desktop's menus and stores look for.
inline constexpr int kIconSizes[] = {48, 64, 128, 256, 512};

/// Writes the application icon into `dir`: "<size>.png" for every size of kIconSizes and
/// "scalable.svg", all drawn by the same vector recipe as the game's pictures.
bool writeAppIcons(const std::filesystem::path& dir, const Library& lib, std::string& error);

}  // namespace bake
