#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tools/baker/atlas_writer.h"

namespace bake {

/// Draws sample screens (play, title, result, capsule machine, collection) from the baked pictures, at
/// `scale` of the reference screen, into `dir`: a way to judge the art in context.
bool writeMockups(const std::filesystem::path& dir, double scale,
                  const std::map<std::string, const Rendered*>& pictures, TextPainter& text,
                  std::string& error);

}  // namespace bake
