#pragma once

#include <nlohmann/json.hpp>

namespace eng {

class Engine;

/// A JSON picture of the loaded scenes at this moment: per object (in tree order) its path,
/// active flags, tag, layer, world position, rotation and scale, and per component its
/// registered fields and extra state. Numbers are rounded to 1e-4 so runs compare as text.
nlohmann::json takeSnapshot(Engine& engine);

}  // namespace eng
